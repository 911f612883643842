// Seeds the records tests' till.
#include "tests/support/seeded_till.h"

#include "pos_app/data/sqlite_connection.h"
#include "tests/support/server_rows.h"

#include <string_view>

namespace pos::test {

namespace {

// Permissions are taken as Json so that one helper covers both cases: a braced list becomes an
// array of names, and nullptr becomes JSON null. The limit is sent as text, like the other
// decimals here.
Json staffMember(const char* id, const char* role, Json permissions, const char* limit)
{
    return Json{{"id", id},
                {"name", std::string("Staff ") + id},
                {"role", role},
                {"permissions", std::move(permissions)},
                {"discount_limit_percent", limit},
                {"pin_version", 1}};
}

// The number block names the same activation and epoch as the "activation" record. That has to
// stay so, because storing blocks drops those of any other activation. The block runs from 1 to
// receiptBlockEnd inclusive, so an end of 2 leaves two receipt numbers. Json::array states the
// list outright: around a single block, bare braces could be read as the block itself.
Json bootstrap(std::int64_t receiptBlockEnd)
{
    return Json{
        {"device", {{"name", "Till 1"}, {"receipt_prefix", till::devicePrefix}}},
        {"activation", {{"id", till::activationId}, {"epoch", till::epoch}}},
        {"register", {{"name", "Front"}}},
        {"location", {{"id", "loc-1"}, {"name", "Main street"}}},
        {"pos_settings", {{"quotation_validity_days", 14}}},
        {"currency", {{"code", "KES"}, {"digits", 2}}},
        {"receipt", {{"business", {{"name", "Shop"}}}}},
        {"offline_limit_hours", 72},
        {"staff",
         {{"version", "s-1"},
          {"staff",
           Json::array({
               staffMember(till::cashierId, "cashier", {"returns.process"}, "5"),
               staffMember(till::managerId, "manager",
                           {"discounts.override", "returns.approve", "sales.void"}, "100"),
               staffMember(till::nullPermissionsId, "owner", nullptr, "0"),
           })}}},
        {"number_blocks",
         Json::array({Json{{"id", till::receiptBlockId},
                           {"register_activation_id", till::activationId},
                           {"epoch", till::epoch},
                           {"series", "receipt"},
                           {"number_prefix", till::receiptPrefix},
                           {"start_value", 1},
                           {"end_value", receiptBlockEnd}}})},
        {"pharmacy", {{"enabled", true}}},
    };
}

// Writes parents before the rows that name them: the tax before the product that uses it, products
// before variants, variants before the pack size and the stock levels. Keep that order when adding
// rows.
void seedCatalog(SqliteConnection& connection)
{
    writeCatalogRows(connection, "taxes",
                     Json::array({TaxRow{.id = till::vat, .name = "VAT", .rate = "16"}.toJson()}));
    writeCatalogRows(connection, "products",
                     Json::array({
                         ProductRow{.id = "p-soap", .name = "Soap", .taxId = till::vat}.toJson(),
                         ProductRow{.id = "p-rice", .name = "Rice", .taxInclusive = false}.toJson(),
                         ProductRow{.id = "p-amox", .name = "Amoxicillin 250mg"}.toJson(),
                         ProductRow{.id = "p-bag", .name = "Carrier bag"}.toJson(),
                     }));
    // The cart line helpers below repeat these prices, names and tax settings instead of reading
    // them back, so a change here must be made there too.
    writeCatalogRows(
        connection, "variants",
        Json::array({
            VariantRow{.id = till::soap, .productId = "p-soap", .price = 250}.toJson(),
            VariantRow{.id = till::rice, .productId = "p-rice", .price = 1200}.toJson(),
            VariantRow{.id = till::medicine, .productId = "p-amox", .price = 450}.toJson(),
            VariantRow{.id = till::carrierBag, .productId = "p-bag", .price = 20}.toJson(),
        }));
    // The bag costs 5800 while five loose units cost 5 * 1200 = 6000, so a total shows which of
    // the two prices was used.
    writeCatalogRows(connection, "pack_sizes",
                     Json::array({PackSizeRow{.id = till::riceBag,
                                              .variantId = till::rice,
                                              .name = "5 kg bag",
                                              .quantity = "5",
                                              .price = 5800}
                                      .toJson()}));
    // The medicine's 30 equals what its two batches have available, 10 in A and 20 in B.
    writeCatalogRows(connection, "stock_levels",
                     Json::array({
                         StockRow{.variantId = till::soap, .quantity = "100.000"}.toJson(),
                         StockRow{.variantId = till::rice, .quantity = "50.000"}.toJson(),
                         StockRow{.variantId = till::medicine, .quantity = "30.000"}.toJson(),
                     }));
}

// Every batch made here belongs to the seeded medicine, the only lot-tracked variant. Both the
// expiry date and the available quantity are text.
Json lot(const char* id, const char* number, const char* expires, const char* available)
{
    return Json{{"id", id},
                {"variant_id", till::medicine},
                {"lot_number", number},
                {"expires_on", expires},
                {"available", available}};
}

// Stores the whole pharmacy catalogue as one value, so each call replaces the last. That is why
// batches A and B are listed again whenever extra ones are added.
void seedPharmacy(SqliteConnection& connection, const Json& extraLots = Json::array())
{
    Json lots = Json::array(
        {lot(till::lotA, "A-17", "2026-09-01", "10"), lot(till::lotB, "B-02", "2026-12-01", "20")});
    for (const Json& extra : extraLots)
        lots.push_back(extra);
    const Json catalog = {{"location_id", "loc-1"},
                          {"medicines",
                           Json::array({Json{{"variant_id", till::medicine},
                                             {"product_class", "pom"},
                                             {"lot_tracked", true},
                                             {"counter_sellable", true},
                                             {"offline_sellable", true}}})},
                          {"lots", lots}};
    // The times fit together: generated at 11:55 plus 30 minutes gives 12:25, and the list is
    // fetched at 12:00, the time of till::serverMs. Move them together. "pom" is the medicine's
    // product class. The expired list stays empty even when C-09 is added, so only that batch's
    // own date shows it has expired.
    const Json denylist = {{"generated_at", "2026-03-10T11:55:00Z"},
                           {"valid_until", "2026-03-10T12:25:00Z"},
                           {"max_age_minutes", 30},
                           {"offline_classes", {"pom"}},
                           {"recalled_lot_ids", Json::array()},
                           {"expired_lot_ids", Json::array()}};
    storePharmacy(connection, catalog, denylist, "2026-03-10T12:00:00Z");
}

} // namespace

// The bootstrap goes first because it turns the pharmacy switch on, and the pharmacy data comes
// last because it names a variant of the catalogue. Nothing is committed here; that is left to the
// caller.
void seedTill(SqliteConnection& connection, std::int64_t receiptBlockEnd)
{
    storeBootstrap(connection, bootstrap(receiptBlockEnd));
    seedCatalog(connection);
    seedPharmacy(connection);
}

// Call it after seedTill, since it rewrites the pharmacy value that seedTill stored, now with A, B
// and C-09. The stock level is not touched: the batches then add up to 35 against a stock of 30.
void addExpiredLot(SqliteConnection& connection)
{
    seedPharmacy(connection, Json::array({lot(till::lotExpired, "C-09", "2026-02-01", "5")}));
}

void openSeededShift(SqliteConnection& connection, std::int64_t openedAtSeconds)
{
    // Opening cash is fixed at 5000 in the statement; the five placeholders are bound in column
    // order. The opening time is in seconds, so a time taken from till::serverMs must be divided
    // by 1000 first.
    auto insert = connection.prepare("INSERT INTO shifts (id, activation_id, epoch, staff_id, "
                                     "opening_cash, opened_at) VALUES (?, ?, ?, ?, 5000, ?)");
    insert.bind(1, till::shiftId)
        .bind(2, till::activationId)
        .bind(3, till::epoch)
        .bind(4, till::cashierId)
        .bind(5, openedAtSeconds);
    // Binding only fills in the values; this step runs the insert.
    insert.step();
}

core::CartItem soapLine(const char* quantity)
{
    return core::CartItem({.variantId = till::soap,
                           .productName = "Soap",
                           .quantity = core::Decimal::parse(quantity),
                           .unitPrice = 250,
                           .taxId = till::vat,
                           .taxRate = core::Decimal::parse("16"),
                           .taxInclusive = true});
}

// The quantity counts bags, not base units: with a pack factor of 5, "2" bags are 10 units of
// rice. No tax is set, as the seeded rice has none.
core::CartItem riceBagLine(const char* quantity)
{
    return core::CartItem({.variantId = till::rice,
                           .packSizeId = till::riceBag,
                           .productName = "Rice (5 kg bag)",
                           .quantity = core::Decimal::parse(quantity),
                           .unitPrice = 5800,
                           .packFactor = core::Decimal::parse("5")});
}

core::CartItem medicineLine(const char* quantity, const char* lotId)
{
    // Compares the text, not the pointers, so an equal id from elsewhere also matches; the id must
    // not be null. The batch number and expiry date repeat those given to seedPharmacy, so pass
    // lotA or lotB.
    const bool first = std::string_view(lotId) == till::lotA;
    return core::CartItem({.variantId = till::medicine,
                           .productName = "Amoxicillin 250mg",
                           .quantity = core::Decimal::parse(quantity),
                           .unitPrice = 450,
                           .lot = core::LineLot{lotId, first ? "A-17" : "B-02",
                                                first ? "2026-09-01" : "2026-12-01"}});
}

// This variant has no seeded stock level, and the line carries neither tax nor batch.
core::CartItem carrierBagLine(const char* quantity)
{
    return core::CartItem({.variantId = till::carrierBag,
                           .productName = "Carrier bag",
                           .quantity = core::Decimal::parse(quantity),
                           .unitPrice = 20});
}

core::Cart tenLineCart()
{
    core::Cart cart;
    for (int i = 0; i < 10; ++i) {
        // Soap comes at 0, 3, 6 and 9, so the cart has four soap lines, three of the rice bag and
        // three of the carrier bag. One sale takes 4 * 2 = 8 soaps and 3 * 5 = 15 units of rice,
        // from a stock of 100 and 50.
        switch (i % 3) {
        case 0:
            cart.items.push_back(soapLine("2"));
            break;
        case 1:
            cart.items.push_back(riceBagLine("1"));
            break;
        default:
            cart.items.push_back(carrierBagLine("1"));
        }
    }
    return cart;
}

} // namespace pos::test
