// Corner Pharmacy's back office, built from the till's catalogue streams.
#include "tests/support/demo_back_office.h"

#include "pos_core/json.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/fake_catalogue.h"

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

// The id ties three things together: the location itself, each variant's stock there and the place
// the transfers leave from.
constexpr auto warehouse = "loc-warehouse";
// This name and the next are compared with the names in the products stream, so they must be spelt
// exactly as there; a renamed product would simply stay active or approved.
constexpr auto inactiveProduct = "Migraine relief tablets 12";
constexpr auto pendingProduct = "Probiotic capsules 30";

// The rows of a stream whose `key` is `value`.
Json rowsWith(const Json& rows, const char* key, const Json& value)
{
    // Starts as an array so that no match gives an empty list and not null.
    Json found = Json::array();
    // A row without the key counts as holding null, so looking for null finds those rows too.
    for (const Json& row : rows)
        if (row.value(key, Json()) == value)
            found.push_back(row);
    return found;
}

Json packsOf(const FakeBusiness& business, const Json& variantId)
{
    Json packs = Json::array();
    for (const Json& pack : rowsWith(business.streams.at("pack_sizes"), "variant_id", variantId)) {
        // A pack's barcodes are the rows that carry its id. The first one is shown, or null when
        // the pack has none.
        const Json codes = rowsWith(business.streams.at("barcodes"), "pack_size_id", pack["id"]);
        packs.push_back({{"id", pack["id"]},
                         {"name", pack["name"]},
                         {"quantity", pack["quantity"]},
                         {"price", pack.value("price", Json())},
                         {"barcode", codes.empty() ? Json() : codes[0]["code"]}});
    }
    return packs;
}

// The till's own location, a store, holds the stock the till sells from.
const Json& storeOf(const FakeBusiness& business)
{
    // A reference into business, not a copy, so it is good only while business and its location
    // stay unchanged.
    return business.location.at("id");
}

Json variantOf(const FakeBusiness& business, const Json& row)
{
    // A variant's list in the barcodes stream also holds the codes of its packs. Only rows with a
    // null pack_size_id belong to the single item; the others are shown with their pack by
    // packsOf, so no code appears twice.
    Json codes = Json::array();
    for (const Json& code : rowsWith(business.streams.at("barcodes"), "variant_id", row["id"]))
        if (code["pack_size_id"].is_null())
            codes.push_back({{"id", code["id"]}, {"code", code["code"]}});
    // The till's stock levels are all put down to the store, whatever else the rows say.
    Json stock = Json::array();
    for (const Json& level : rowsWith(business.streams.at("stock_levels"), "variant_id", row["id"]))
        stock.push_back({{"location_id", storeOf(business)}, {"quantity", level["quantity"]}});
    // Every variant gets the same 48 in the warehouse, on top of the store's stock, so a transfer
    // of 12 from there is always covered.
    stock.push_back({{"location_id", warehouse}, {"quantity", "48.000"}});
    // Bought in at 62 percent of the price, so each sale leaves a profit the reports show.
    const std::int64_t cost = row.value("price", std::int64_t{0}) * 62 / 100;
    // The cost is in whole units of the price, with the fraction cut off: a price of 120 gives 120
    // * 62 / 100 = 74.
    return {{"id", row["id"]},
            {"name", row["name"]},
            {"sku", row["sku"]},
            {"price", row["price"]},
            {"cost", cost},
            {"barcodes", codes},
            {"pack_sizes", packsOf(business, row["id"])},
            {"stock", stock}};
}

Json productsOf(const FakeBusiness& business)
{
    Json products = Json::array();
    // Each product is taken as a copy, so the fields erased and added below leave the till's own
    // stream as it was.
    for (Json product : business.streams.at("products")) {
        // A product's variants are nested inside it here, while the streams keep them as separate
        // rows joined by product_id.
        Json variants = Json::array();
        for (const Json& row :
             rowsWith(business.streams.at("variants"), "product_id", product["id"]))
            variants.push_back(variantOf(business, row));
        // These two fields are in the till's row but are left out of the back office's product.
        product.erase("deleted_at");
        product.erase("unit_id");
        product["variants"] = variants;
        if (product["name"] == inactiveProduct)
            product["is_active"] = false;
        if (product["name"] == pendingProduct)
            product["approval_status"] = "pending";
        products.push_back(product);
    }
    return products;
}

Json namedRows(const Json& rows, bool withRate)
{
    Json named = Json::array();
    for (const Json& row : rows) {
        // Only the id and the name are carried over, so other fields of a stream's row do not
        // reach the catalogue. The rate is added for taxes; categories are asked for without it.
        Json entry = {{"id", row["id"]}, {"name", row["name"]}};
        if (withRate)
            entry["rate"] = row["rate"];
        named.push_back(entry);
    }
    return named;
}

// A transfer of the first product's first variant from the warehouse to the store.
Json transferOf(const Json& products, const Json& store, int number, const char* status)
{
    // at() throws when there is no product, so the products must be built before any transfer.
    const Json& product = products.at(0);
    const Json& variant = product["variants"].at(0);
    // The extra braces around the items make a list holding one object. Only transfer 1 has a
    // note; the rest carry null, which shows both cases.
    return {{"id", "tr-" + std::to_string(number)},
            {"number", number},
            {"from_location_id", warehouse},
            {"to_location_id", store},
            {"status", status},
            {"note", number == 1 ? Json("Top up the counter") : Json()},
            {"items",
             {{{"variant_id", variant["id"]},
               {"label", variantLabel(product, variant)},
               {"quantity", "12.000"}}}}};
}

// Balances are signed: assets and expenses are given as positive, liabilities, equity and income
// as negative. The system key is for accounts that code looks up by role, such as the receivables;
// it is null for the others.
Json account(const char* id, const char* code, const char* name, const char* type,
             const char* subtype, std::int64_t balance, Json systemKey = nullptr)
{
    return {{"id", id},          {"code", code},       {"name", name},
            {"type", type},      {"subtype", subtype}, {"system_key", systemKey},
            {"is_active", true}, {"balance", balance}};
}

} // namespace

void seedDemoBackOffice(const FakeBusiness& business, FakeCatalogue& catalogue)
{
    // Assigned first because the transfers below are made from catalogue.products. The lists set
    // with = replace what the catalogue held.
    catalogue.products = productsOf(business);
    catalogue.categories = namedRows(business.streams.at("categories"), false);
    catalogue.taxes = namedRows(business.streams.at("taxes"), true);
    // seedDemoAccounting charges its supplier expenses to sup-1, so that id has to stay.
    catalogue.suppliers = {{{"id", "sup-1"}, {"name", "Northern Pharma Wholesale"}},
                           {{"id", "sup-2"}, {"name", "Baby and Care Supplies"}},
                           {{"id", "sup-3"}, {"name", "First Aid Direct"}}};
    // One location is inactive, so a screen that offers only places in use has something to leave
    // out.
    catalogue.locations = {{{"id", storeOf(business)},
                            {"name", business.location.value("name", "")},
                            {"type", "store"},
                            {"is_active", true}},
                           {{"id", warehouse},
                            {"name", "Central warehouse"},
                            {"type", "warehouse"},
                            {"is_active", true}},
                           {{"id", "loc-old-town"},
                            {"name", "Old Town (closed)"},
                            {"type", "store"},
                            {"is_active", false}}};
    // Raised before each use, so the numbers run from 1 to 4 in the order of the statuses: tr-1 is
    // the draft and tr-4 the cancelled one.
    int number = 0;
    for (const char* status : {"draft", "sent", "received", "cancelled"})
        catalogue.transfers.push_back(
            transferOf(catalogue.products, storeOf(business), ++number, status));
    // The payables, receivables and equity figures are starting values. If seedDemoAccounting runs
    // afterwards it overwrites them from the suppliers' and customers' accounts and makes the
    // chart sum to zero.
    catalogue.accounts = {
        account("acc-cash", "1000", "Cash in till", "asset", "cash", 45000),
        account("acc-bank", "1010", "Current account", "asset", "bank", 1250000),
        account("acc-receivables", "1100", "Customer accounts", "asset", "current_asset", 8900,
                "receivables"),
        account("acc-inventory", "1200", "Stock", "asset", "current_asset", 2310000, "inventory"),
        account("acc-payables", "2000", "Supplier accounts", "liability", "current_liability",
                -420000, "payables"),
        account("acc-output-tax", "2200", "Output tax", "liability", "tax", -61000, "output_tax"),
        account("acc-equity", "3000", "Owner's equity", "equity", "equity", -3000000),
        account("acc-sales", "4000", "Sales", "income", "sales", -980000),
        account("acc-cost", "5000", "Cost of sales", "expense", "cost_of_sales", 610000),
        account("acc-rent", "6100", "Rent", "expense", "expense", 240000),
    };
    // Means the rent account, by its place at the end of the list. An account added after it would
    // be made inactive instead.
    catalogue.accounts.back()["is_active"] = false;
}

} // namespace pos::test
