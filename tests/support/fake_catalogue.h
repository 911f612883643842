// The catalogue and stock endpoints of the fake business server: products with their variants,
// barcodes, pack sizes and stock, the simple lists, locations, goods receipts, transfers and the
// chart of accounts, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// Installs its routes on the server beside the back office, whose manager tokens it takes;
// every route wants a live one. Tests set the members before the calls and read them
// afterwards. Rows are kept as the server sends them: a variant holds "barcodes" ([{"id",
// "code"}]), "pack_sizes" ([{"id", "name", "quantity", "price", "barcode"}]) and "stock"
// ([{"location_id", "quantity"}]). The product list keeps to one "approval_status" when the
// request names an "approval" (a product without one is approved).
class FakeCatalogue {
public:
    FakeCatalogue(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    Json products = Json::array();
    Json categories = Json::array();
    Json taxes = Json::array(); // each with a "rate"
    Json suppliers = Json::array();
    Json locations = Json::array();
    Json transfers = Json::array();     // with "number", "status" and their "items"
    Json accounts = Json::array();      // the chart of accounts, sent whole
    Json goodsReceipts = Json::array(); // the bodies received, each with the number given
    std::size_t pageSize = 25;          // when the request names no "per_page"

    // The variant's stock at the location as decimal text; "0.000" when it has none.
    std::string stockOf(const std::string& variantId, const std::string& locationId) const;
    Json* variantById(const std::string& variantId, Json** product = nullptr);
    // One change of stock at a location, as the movements list it.
    struct StockMove {
        std::string type; // "sale", "purchase_receive", "transfer_in", "adjustment", ...
        Json reason;      // the document's number or the reason given; null for none
    };
    // Adds `units` (decimal text, may be negative) to the variant's stock at the location, and
    // tells onStockMoved.
    void addStock(Json& variant, const std::string& locationId, const std::string& units,
                  const StockMove& move = {"adjustment", nullptr});
    // Told every change of stock: the variant, the location, the change and why.
    std::function<void(const std::string& variantId, const std::string& locationId,
                       const std::string& units, const StockMove& move)>
        onStockMoved;

private:
    using Handler = FakeAnswer (FakeCatalogue::*)(const RecordedRequest&);

    void addRoutes(FakeBusinessServer& server);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer productList(const RecordedRequest& request);
    FakeAnswer product(const RecordedRequest& request);
    FakeAnswer createProduct(const RecordedRequest& request);
    FakeAnswer lookup(const RecordedRequest& request);
    FakeAnswer generateBarcode(const RecordedRequest& request);
    FakeAnswer addStore(const RecordedRequest& request);
    FakeAnswer receive(const RecordedRequest& request);
    FakeAnswer transferList(const RecordedRequest& request);
    FakeAnswer transfer(const RecordedRequest& request);
    FakeAnswer createTransfer(const RecordedRequest& request);

    // The variant and, for a pack's code, the pack that `code` names.
    struct CodeOwner {
        Json* product;
        Json* variant;
        const Json* pack;
    };
    std::optional<CodeOwner> ownerOf(const std::string& code);
    bool skuTaken(const std::string& sku) const;
    FakeAnswer moveTransfer(Json& transfer, const std::string& action);
    FakeAnswer page(const Json& rows, const RecordedRequest& request) const;

    int m_made = 0; // ids, codes and numbers handed out
};

// What a transfer line of the variant is called: the product's name, then " – " and the
// variant's name when it has one.
std::string variantLabel(const Json& product, const Json& variant);

// A product's variants in the order a person counts their names ("Design 2" before "Design
// 10"), the order in which the server lists them; those of the same name keep the order they
// were added in.
std::vector<const Json*> variantsInOrder(const Json& product);

// The product as the server answers it: its variants in that order.
Json productAnswer(const Json& product);

} // namespace pos::test
