// The catalogue and stock endpoints of the fake business server over in-memory state.
#include "tests/support/fake_catalogue.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "pos_core/natural_compare.h"
#include "tests/support/body_fields.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

namespace pos::test {
namespace {

using core::Decimal;

// Answers the catalogue and stock calls of the fake server from JSON arrays that tests fill
// beforehand and read afterwards. The constructor binds member functions to routes; a handler
// looks its rows up in those arrays, checks the request and then changes the arrays in place.
// Goods receipts and transfers both move stock through addStock, which also tells onStockMoved, so
// a listener hears of the same changes that stockOf reports. Barcode lookups, the duplicate check
// for new products and goods receipts share ownerOf, and one counter, m_made, numbers new
// products, stores, transfers and generated codes.
bool contains(const std::string& text, const QString& part)
{
    return QString::fromStdString(text).contains(part, Qt::CaseInsensitive);
}

// A product matches by its name, or through the SKU or a barcode of one of its variants. An empty
// search already matches at the name, so a list call without one keeps every product. Pack
// barcodes are not searched here, though ownerOf finds them.
bool matches(const Json& product, const QString& search)
{
    if (contains(product.value("name", ""), search))
        return true;
    return std::any_of(
        product["variants"].begin(), product["variants"].end(), [&](const Json& variant) {
            // The variant is const here, so its "sku" key has to exist, if only as null: [] on a
            // const object cannot add a missing key.
            if (variant["sku"].is_string() && contains(variant["sku"].get<std::string>(), search))
                return true;
            // A variant without "barcodes" gives an empty array, so the search below finds nothing
            // instead of failing.
            const Json codes = variant.value("barcodes", Json::array());
            return std::any_of(codes.begin(), codes.end(), [&](const Json& code) {
                return contains(code.value("code", ""), search);
            });
        });
}

// Quantities are cut to three decimals before they are written, the same scale that addStock adds
// with and receive multiplies with.
std::string decimalText(const Decimal& value)
{
    return value.truncate(3).toString();
}

// Which status each action moves a transfer from, and to.
const std::map<std::string, std::pair<std::vector<std::string>, std::string>> transferMoves{
    {"send", {{"draft"}, "sent"}},
    {"receive", {{"sent"}, "received"}},
    {"cancel", {{"draft", "sent"}, "cancelled"}},
};

} // namespace

std::string variantLabel(const Json& product, const Json& variant)
{
    // value() returns a new Json; the const reference keeps it alive until the function ends.
    const Json& name = variant.value("name", Json());
    // A null or non-text name counts as none, like an empty one, so the label gets no trailing
    // dash.
    const std::string variantName = name.is_string() ? name.get<std::string>() : "";
    return product.value("name", "") + (variantName.empty() ? "" : " \u2013 " + variantName);
}

// The pointers lead into `product`, so they hold while it lives and its variants array is not
// changed.
std::vector<const Json*> variantsInOrder(const Json& product)
{
    std::vector<const Json*> variants;
    // A product that is not an object is given end() as its result, so the one test below covers
    // it along with a missing key.
    const auto listed = product.is_object() ? product.find("variants") : product.end();
    if (listed == product.end() || !listed->is_array())
        return variants;
    for (const Json& variant : *listed)
        variants.push_back(&variant);
    // A row that is no object or has no text name is compared as an empty name, so one odd row
    // cannot make the sort throw.
    const auto nameOf = [](const Json* variant) {
        const auto name = variant->is_object() ? variant->find("name") : variant->end();
        return name != variant->end() && name->is_string() ? name->get<std::string>()
                                                           : std::string();
    };
    // The test must be a strict less-than: with <= two equal names would each come before the
    // other, which the sort does not allow.
    std::ranges::stable_sort(variants, [&](const Json* a, const Json* b) {
        return core::naturalCompare(nameOf(a), nameOf(b)) < 0;
    });
    return variants;
}

Json productAnswer(const Json& product)
{
    const std::vector<const Json*> ordered = variantsInOrder(product);
    // With nothing to reorder the product goes out as it is, so a missing "variants" does not turn
    // into an empty array.
    if (ordered.empty())
        return product;
    Json answer = product;
    // Only the copy's array is emptied. The pointers in `ordered` lead into the original `product`
    // and stay valid, and the stored product keeps its variants in the order they were added.
    answer["variants"] = Json::array();
    for (const Json* variant : ordered)
        answer["variants"].push_back(*variant);
    return answer;
}

FakeCatalogue::FakeCatalogue(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/)
{
    addRoutes(server);
}

// bind_front fixes `this` and leaves the request as the remaining argument. The route holds a bare
// pointer, so this object must stay alive at the same address while the server can still call it.
void FakeCatalogue::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                       Handler handler)
{
    server.on(method, path, std::bind_front(handler, this));
}

void FakeCatalogue::addRoutes(FakeBusinessServer& server)
{
    on(server, "GET", QStringLiteral("products"), &FakeCatalogue::productList);
    on(server, "GET", QStringLiteral("products/*"), &FakeCatalogue::product);
    on(server, "POST", QStringLiteral("products"), &FakeCatalogue::createProduct);
    on(server, "GET", QStringLiteral("barcodes/*"), &FakeCatalogue::lookup);
    on(server, "POST", QStringLiteral("barcodes/generate"), &FakeCatalogue::generateBarcode);
    on(server, "POST", QStringLiteral("locations"), &FakeCatalogue::addStore);
    on(server, "POST", QStringLiteral("goods-receipts"), &FakeCatalogue::receive);
    on(server, "GET", QStringLiteral("transfers"), &FakeCatalogue::transferList);
    on(server, "GET", QStringLiteral("transfers/*"), &FakeCatalogue::transfer);
    on(server, "POST", QStringLiteral("transfers"), &FakeCatalogue::createTransfer);
    // The same handler as for GET: transfer() tells the two apart by the request's method and
    // reads the action from the path after the id.
    on(server, "POST", QStringLiteral("transfers/*"), &FakeCatalogue::transfer);
    // Lists without a filter need no handler of their own. The member pointer names the array, and
    // the route reads it when called, so rows added after construction are seen.
    const auto listed = [this, &server](const char* path, Json FakeCatalogue::*rows) {
        server.on("GET", QString::fromLatin1(path),

                  [this, rows](const RecordedRequest& r) { return page(this->*rows, r); });
    };
    listed("categories", &FakeCatalogue::categories);
    listed("taxes", &FakeCatalogue::taxes);
    listed("suppliers", &FakeCatalogue::suppliers);
    listed("locations", &FakeCatalogue::locations);
    server.on("GET", QStringLiteral("accounting/accounts"),
              [this](const RecordedRequest&) { return data(200, accounts); });
}

FakeAnswer FakeCatalogue::page(const Json& rows, const RecordedRequest& request) const
{
    return listPage(rows, request, pageSize);
}

FakeAnswer FakeCatalogue::productList(const RecordedRequest& request)
{
    const QString search = request.queryItem(QStringLiteral("search")).value_or(QString());
    // Kept optional rather than defaulted to empty text, because an empty status would be compared
    // like any other and would not mean "no filter".
    const auto approval = request.queryItem(QStringLiteral("approval"));
    Json found = Json::array();
    for (const Json& product : products)
        if (matches(product, search) &&
            (!approval || product.value("approval_status", "approved") == approval->toStdString()))
            found.push_back(productAnswer(product));
    return page(found, request);
}

FakeAnswer FakeCatalogue::product(const RecordedRequest& request)
{
    // Segment 1 is the part that the route's * stands for, such as "prod-1" in "products/prod-1".
    const Json* found = rowById(products, pathSegment(request, 1));
    return found ? data(200, productAnswer(*found)) : FakeAnswer::error(404, "not_found");
}

// Reads the first variant of the request and makes a product with that one variant, without name,
// packs or stock. It is stored as "pending", so a list call asking for approved products leaves it
// out.
FakeAnswer FakeCatalogue::createProduct(const RecordedRequest& request)
{
    const BodyFields fields(request);
    const Json body = fields.body();
    fields.filledText("name");
    const std::vector<BodyFields> variants = fields.objects("variants");
    if (variants.empty())
        fields.refuse("variants", "A product needs a variant.");
    variants[0].integer("price");
    // This copy is not const, so reading a missing "price" or "sku" with [] adds a null, which the
    // type tests below can handle.
    Json variant = variants[0].body();
    // A price of 0 passes; a negative, fractional or missing one does not.
    if (!variant["price"].is_number_integer() || variant["price"].get<std::int64_t>() < 0)
        return fieldError("variants.0.price", "The price must be a whole number of minor units.");
    // A null SKU is not compared, so several products may go without one.
    if (variant["sku"].is_string() && skuTaken(variant["sku"].get<std::string>()))
        return fieldError("variants.0.sku", "The SKU is already in use.");
    Json codes = Json::array();
    for (const Json& code : variant.value("barcodes", Json::array())) {
        // ownerOf covers pack barcodes too, so a new variant cannot take a code that already
        // belongs to a pack.
        if (ownerOf(code.get<std::string>()))
            return fieldError("variants.0.barcodes.0", "The barcode is already in use.");
        // m_made has not been raised yet, hence the + 1 to match the product's number: with m_made
        // at 4, the second code gets "bc-new-5-2" and the product "prod-new-5".
        codes.push_back(
            {{"id",
              "bc-new-" + std::to_string(m_made + 1) + "-" + std::to_string(codes.size() + 1)},
             {"code", code}});
    }
    // Raised after the checks, so a refused request uses up no number.
    const std::string number = std::to_string(++m_made);
    Json product = {{"id", "prod-new-" + number},
                    {"name", body["name"]},
                    {"is_active", true},
                    {"approval_status", "pending"},
                    {"category_id", body["category_id"]},
                    {"tax_id", body["tax_id"]},
                    {"tax_inclusive", body["tax_inclusive"]},
                    {"variants",
                     {{{"id", "var-new-" + number},
                       {"name", nullptr},
                       {"sku", variant.value("sku", Json())},
                       {"price", variant["price"]},
                       {"barcodes", codes},
                       {"pack_sizes", Json::array()},
                       {"stock", Json::array()}}}}};
    products.push_back(product);
    return data(201, product);
}

// The comparison is exact, so "ab-1" and "AB-1" are different SKUs, although the product search
// ignores case.
bool FakeCatalogue::skuTaken(const std::string& sku) const
{
    for (const Json& product : products)
        for (const Json& variant : product["variants"])
            if (variant.value("sku", Json()) == sku)
                return true;
    return false;
}

// The first match in catalogue order wins, and a variant's own barcodes come before its packs. A
// null `pack` says that the code is the variant's own. The pointers lead into `products`, so they
// must be used before rows are added to it.
std::optional<FakeCatalogue::CodeOwner> FakeCatalogue::ownerOf(const std::string& code)
{
    for (Json& product : products)
        for (Json& variant : product["variants"]) {
            for (const Json& barcode : variant.value("barcodes", Json::array()))
                if (barcode.value("code", "") == code)
                    return CodeOwner{&product, &variant, nullptr};
            // Walked in place, not through the copy that value() gives for the barcodes, because
            // &pack is handed out and must point into the stored row. A missing "pack_sizes"
            // becomes null, which loops zero times.
            for (const Json& pack : variant["pack_sizes"])
                if (pack.value("barcode", "") == code)
                    return CodeOwner{&product, &variant, &pack};
        }
    return std::nullopt;
}

FakeAnswer FakeCatalogue::lookup(const RecordedRequest& request)
{
    const std::string code = pathSegment(request, 1);
    const auto owner = ownerOf(code);
    if (!owner)
        return FakeAnswer::error(404, "not_found");
    Json hit = {
        {"code", code},
        {"variant",
         {{"id", (*owner->variant)["id"]},
          {"name", owner->variant->value("name", Json())},
          {"product", {{"id", (*owner->product)["id"]}, {"name", (*owner->product)["name"]}}}}},
        {"pack_size", nullptr}};
    // Stays null unless a pack's barcode was looked up, which tells the caller whether the code
    // means one unit or a pack.
    if (owner->pack)
        hit["pack_size"] = {{"id", (*owner->pack)["id"]},
                            {"name", (*owner->pack)["name"]},
                            {"quantity", (*owner->pack)["quantity"]}};
    return data(200, hit);
}

// The counter rises inside the loop, so a code already in use leads on to the next: with m_made at
// 4 the first try is "291000000005". The code is not stored, but later calls have moved past it.
FakeAnswer FakeCatalogue::generateBarcode(const RecordedRequest&)
{
    std::string code;
    do
        code = "29" + std::to_string(1'000'000'000 + ++m_made);
    while (ownerOf(code));
    return data(200, {{"code", code}});
}

FakeAnswer FakeCatalogue::addStore(const RecordedRequest& request)
{
    const BodyFields body(request);
    Json place = {{"id", "loc-new-" + std::to_string(++m_made)},
                  {"name", body.filledText("name")},
                  {"type", body.optionalText("type").value_or("")},
                  {"is_active", true}};
    locations.push_back(place);
    return data(201, place);
}

// `product` is set on a hit and left untouched otherwise, so a caller must test the result before
// using it.
Json* FakeCatalogue::variantById(const std::string& variantId, Json** product)
{
    for (Json& row : products)
        if (Json* variant = rowById(row["variants"], variantId)) {
            if (product)
                *product = &row;
            return variant;
        }
    return nullptr;
}

// Adds to the location's row, or opens one holding the change itself. A negative change is
// accepted even without a row, which then starts below zero.
void FakeCatalogue::addStock(Json& variant, const std::string& locationId, const std::string& units,
                             const StockMove& move)
{
    // Reading a missing "stock" with [] makes it null; the search and push_back below need a list
    // of rows.
    if (!variant["stock"].is_array())
        variant["stock"] = Json::array();
    const auto found =
        std::find_if(variant["stock"].begin(), variant["stock"].end(), [&](const Json& entry) {
            return entry.value("location_id", "") == locationId;
        });
    // Both texts are parsed and added as decimals, so "5.000" and "-1.500" come to 3.5 with no
    // binary rounding.
    if (found != variant["stock"].end())
        (*found)["quantity"] = decimalText(
            Decimal::parse((*found)["quantity"].get<std::string>()).add(Decimal::parse(units), 3));
    else
        variant["stock"].push_back(
            {{"location_id", locationId}, {"quantity", decimalText(Decimal::parse(units))}});
    // Told after the stock is written, so a listener that calls stockOf gets the new figure. The
    // test is needed because calling an empty std::function throws.
    if (onStockMoved)
        onStockMoved(variant.value("id", ""), locationId, units, move);
}

// Gives the stored text unchanged: a quantity seeded as "5" comes back as "5", not "5.000". An
// unknown variant falls through to the zero at the end.
std::string FakeCatalogue::stockOf(const std::string& variantId,
                                   const std::string& locationId) const
{
    for (const Json& product : products)
        for (const Json& variant : product["variants"])
            if (variant.value("id", "") == variantId && variant["stock"].is_array())
                for (const Json& entry : variant["stock"])
                    if (entry.value("location_id", "") == locationId)
                        return entry["quantity"].get<std::string>();
    return "0.000";
}

FakeAnswer FakeCatalogue::receive(const RecordedRequest& request)
{
    const BodyFields fields(request);
    Json body = fields.body();
    const std::string location = fields.text("location_id");
    if (!rowById(locations, location))
        return fieldError("location_id", "The location is unknown.");
    const std::vector<BodyFields> items = fields.objects("items");
    // The lines are checked in a pass of their own before any is booked, so an unknown code in a
    // later line leaves the stock untouched.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ownerOf(items[i].text("barcode")))
            return fieldError("items." + std::to_string(i) + ".barcode", "The code is unknown.");
        if (!Decimal::tryParse(items[i].text("quantity")))
            items[i].refuse("quantity", "The quantity must be a number.");
    }
    // Numbered by the count of receipts so far, taken before this one is added: GR-1001 for an
    // empty list, GR-1003 when two are there.
    const std::string number = "GR-" + std::to_string(1000 + goodsReceipts.size() + 1);
    for (const BodyFields& item : items) {
        // Dereferenced without a test because the pass above has already refused codes without an
        // owner.
        const auto owner = *ownerOf(item.text("barcode"));
        Decimal units = Decimal::parse(item.text("quantity"));
        // A pack's code counts what the pack holds: 2 packs with a quantity of "6" book 12 units.
        if (owner.pack)
            units = units.multiply(Decimal::parse((*owner.pack)["quantity"].get<std::string>()), 3);
        addStock(*owner.variant, location, decimalText(units), {"purchase_receive", number});
    }
    body["number"] = number;
    goodsReceipts.push_back(body);
    return data(201, {{"number", body["number"]}});
}

FakeAnswer FakeCatalogue::transferList(const RecordedRequest& request)
{
    const auto status = request.queryItem(QStringLiteral("status"));
    Json found = Json::array();
    for (const Json& row : transfers)
        if (!status || row.value("status", "") == status->toStdString())
            found.push_back(row);
    return page(found, request);
}

FakeAnswer FakeCatalogue::transfer(const RecordedRequest& request)
{
    Json* found = rowById(transfers, pathSegment(request, 1));
    if (!found)
        return FakeAnswer::error(404, "not_found");
    if (request.method == "GET")
        return data(200, *found);
    return moveTransfer(*found, pathSegment(request, 2));
}

// The action must be known and the transfer must be in a status it may start from. "receive" on a
// draft answers 422 and moves no stock, since transferMoves lets it start from "sent" alone.
FakeAnswer FakeCatalogue::moveTransfer(Json& transfer, const std::string& action)
{
    const auto move = transferMoves.find(action);
    if (move == transferMoves.end())
        return FakeAnswer::error(404, "not_found");
    const auto& [from, to] = move->second;
    if (std::find(from.begin(), from.end(), transfer.value("status", "")) == from.end())
        return FakeAnswer::error(422, "invalid_transfer_status");
    // Stock leaves when the transfer is sent and arrives when it is received.
    const bool sending = action == "send";
    // The change is the item's quantity as text, with "-" put before it when sending: "3" leaves
    // as "-3" and arrives as "3", so quantities must carry no sign. Items whose variant is not in
    // the catalogue are passed over.
    if (sending || action == "receive")
        for (const Json& item : transfer["items"])
            if (Json* variant = variantById(textOf(item, "variant_id")))
                addStock(
                    *variant, textOf(transfer, sending ? "from_location_id" : "to_location_id"),
                    (sending ? "-" : "") + textOf(item, "quantity"),
                    {sending ? "transfer_out" : "transfer_in", transfer.value("number", Json())});
    transfer["status"] = to;
    return data(200, transfer);
}

// Stores a draft and moves no stock; that waits for the "send" action in moveTransfer.
FakeAnswer FakeCatalogue::createTransfer(const RecordedRequest& request)
{
    const BodyFields fields(request);
    const std::string from = fields.filledText("from_location_id");
    const std::string to = fields.filledText("to_location_id");
    Json items = Json::array();
    for (const BodyFields& item : fields.objects("items")) {
        Json* product = nullptr;
        const Json* variant = variantById(item.text("variant_id"), &product);
        // `items` holds the lines accepted so far, so its size is the index of the refused one: a
        // bad third line is reported as "items.2.variant_id".
        if (!variant)
            return fieldError("items." + std::to_string(items.size()) + ".variant_id",
                              "The variant is unknown.");
        // The label is made now and stored, so renaming the product later does not change the
        // transfer.
        items.push_back({{"variant_id", item.text("variant_id")},
                         {"label", variantLabel(*product, *variant)},
                         {"quantity", item.text("quantity")}});
    }
    const std::optional<std::string> note = fields.optionalText("note");
    // The number follows the count of transfers, 101 for the first, and is an integer;
    // moveTransfer passes it on as the reason of the stock moves.
    Json transfer = {{"id", "tr-new-" + std::to_string(++m_made)},
                     {"number", static_cast<int>(100 + transfers.size() + 1)},
                     {"from_location_id", from},
                     {"to_location_id", to},
                     {"status", "draft"},
                     {"note", note ? Json(*note) : Json()},
                     {"items", items}};
    transfers.push_back(transfer);
    return data(201, transfer);
}

} // namespace pos::test
