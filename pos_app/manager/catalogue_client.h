// The catalogue calls of the back office: the products and a new one, the codes they are known
// by, the products waiting for approval, the four small lists products refer to, a product's and
// its variants' writes, and the product import and export.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/barcode_hit.h"
#include "pos_app/manager/catalogue_records.h"
#include "pos_app/manager/edited_product.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/product_info.h"
#include "pos_app/manager/result_page.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace catalogue_api {

// A new product with its one variant.
struct NewProduct {
    std::string name;
    std::optional<std::string> taxId; // JSON null when none
    bool taxInclusive = true;
    std::optional<std::string> categoryId; // JSON null when none
    std::int64_t price = 0;                // minor units
    std::string sku;                       // sent only when not blank
    std::string barcode;                   // sent only when not blank
};

// 25 products a page, searched by the trimmed text unless it is blank.
QCoro::Task<ResultPage<ProductInfo>> products(const ManagerApi& api, std::string search,
                                              int page = 1);
// A product as the lists and the detail show it; its editor reads it by productForEditing.
QCoro::Task<ProductInfo> product(const ManagerApi& api, std::string id);
QCoro::Task<ProductInfo> createProduct(const ManagerApi& api, NewProduct newProduct);
// A code the server makes up for a new product.
QCoro::Task<std::string> generateBarcode(const ManagerApi& api);
// The trimmed code as one path segment; none when the server knows no such code, and without
// asking for a code that is blank, "." or "..", which no segment can carry.
QCoro::Task<std::optional<BarcodeHit>> lookup(const ManagerApi& api, std::string code);

// 100 products a page, `page` from 1.
QCoro::Task<ResultPage<PendingProduct>> pendingProducts(const ManagerApi& api, int page = 1);

// The list's endpoint: "categories", "brands", "units", "taxes".
QString listPath(CatalogueList list);

// What an entry's form gives: its name; a unit's short name; a tax's rate as typed.
struct EntryFields {
    std::string name;
    std::string shortName;
    std::string rate;
};

// Every page of the list.
QCoro::Task<AllPages<CatalogueEntry>> entries(const ManagerApi& api, CatalogueList list);
// The same entries read for a chooser: each named, a tax with its rate.
QCoro::Task<AllPages<NamedEntry>> namedEntries(const ManagerApi& api, CatalogueList list);
QCoro::Task<> addEntry(const ManagerApi& api, CatalogueList list, EntryFields fields);
QCoro::Task<> editEntry(const ManagerApi& api, CatalogueList list, std::string id,
                        EntryFields fields);
QCoro::Task<> deleteEntry(const ManagerApi& api, CatalogueList list, std::string id);

// The body of an entry's write: the name; a unit's short name, null when left empty; a tax's
// rate as the text typed, which the server reads as a decimal.
nlohmann::ordered_json entryBody(CatalogueList list, const EntryFields& fields);

QCoro::Task<EditedProduct> productForEditing(const ManagerApi& api, std::string id);
// The details as the editor's form holds them; the body is detailsBody's.
QCoro::Task<> saveProductDetails(const ManagerApi& api, std::string id, ProductDetails details);
QCoro::Task<> approveProduct(const ManagerApi& api, std::string id);
QCoro::Task<> rejectProduct(const ManagerApi& api, std::string id, std::string reason);
QCoro::Task<> deleteProduct(const ManagerApi& api, std::string id);

// A variant as its form gives it: the name and SKU none when left empty, the price in minor
// units, and for a new variant the one barcode typed, none when left empty.
struct VariantFields {
    std::optional<std::string> name;
    std::optional<std::string> sku;
    std::optional<std::int64_t> price;
    std::optional<std::string> barcode;
};

// A pack size: its name, the units in it as typed, which the server reads as a decimal, and its
// price, none when left empty.
struct PackFields {
    std::string name;
    std::string quantity;
    std::optional<std::int64_t> price;
};

// The reorder rule of one location: its level and the quantity to order, as typed.
struct ReorderRule {
    std::string locationId;
    std::string level;
    std::string quantity;
};

// The variants' writes.
QCoro::Task<> addVariant(const ManagerApi& api, std::string productId, VariantFields fields);
QCoro::Task<> editVariant(const ManagerApi& api, std::string variantId, VariantFields fields);
QCoro::Task<> setVariantActive(const ManagerApi& api, std::string variantId, bool active);
QCoro::Task<> deleteVariant(const ManagerApi& api, std::string variantId);
// The code given, or none for one the server makes up.
QCoro::Task<> addBarcode(const ManagerApi& api, std::string variantId,
                         std::optional<std::string> code);
QCoro::Task<> removeBarcode(const ManagerApi& api, std::string barcodeId);
QCoro::Task<> addPack(const ManagerApi& api, std::string variantId, PackFields fields);
QCoro::Task<> removePack(const ManagerApi& api, std::string packId);
// The rules replace every rule the variant had.
QCoro::Task<> setReorderRules(const ManagerApi& api, std::string variantId,
                              std::vector<ReorderRule> rules);

// The variants' bodies, keys in the server's order: "name", "sku" and "price", null when none,
// and "barcodes" [code] only with a barcode; {"code": code} or {"generate": true}; a pack's
// "name", "quantity" and "price"; {"rules": [...]} with each rule's texts as given.
nlohmann::ordered_json variantBody(const VariantFields& fields);
nlohmann::ordered_json barcodeBody(const std::optional<std::string>& code);
nlohmann::ordered_json packBody(const PackFields& fields);
nlohmann::ordered_json reorderRulesBody(const std::vector<ReorderRule>& rules);
// The details' body, keys in the server's order: the trimmed "name" (sent even when empty), the
// trimmed "description" or null when nothing is left, "category_id", "brand_id", "unit_id" and
// "tax_id" each the id or null, and "tax_inclusive" and "is_active" as booleans.
nlohmann::ordered_json detailsBody(const ProductDetails& details);

// The file uploaded as the part "file" under its name, with the mapping of its columns as
// form fields; the job the server started. The upload is not watched: a refused file never
// ends the manager session.
QCoro::Task<ImportJob> uploadImport(const ManagerApi& api, QByteArray bytes, QString fileName,
                                    ApiTexts mapping);
QCoro::Task<ImportJob> importJob(const ManagerApi& api, std::string id);
// Every product as the server's file. Not watched, like the upload.
QCoro::Task<DownloadedFile> exportProducts(const ManagerApi& api);

} // namespace catalogue_api
} // namespace pos::app
