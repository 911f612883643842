/*
 * Checks the helpers that fill a test database the way the server's answers would: storeBootstrap
 * for a whole activation answer and writeCatalogRows for one page of a catalogue table. The small
 * builders make the JSON, a write stores it, and the tests read tables and stored device values
 * back. Both tests go through several writes in order, and the later checks rest on rows left by
 * the earlier ones. Many inputs have a type other than the stored one, to pin how a value is
 * converted.
 */
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <gmock/gmock.h>

namespace pos::app {
namespace {

namespace t = pos::test;

// The discount limit is sent as the number 12.5 and is expected in the table as the text '12.5'.
// The PIN version is a parameter because it decides whether a stored verifier survives.
Json staffMember(const std::string& id, std::int64_t pinVersion)
{
    return Json{{"id", id},
                {"name", "Ann " + id},
                {"role", "cashier"},
                {"permissions", {"sales.void"}},
                {"discount_limit_percent", 12.5},
                {"pin_version", pinVersion}};
}

// Builds an answer in which just the pharmacy switch and the number blocks vary. It has no support
// and no offline_limit_hours, and u3 has no permissions, so the defaults for absent values are
// tested as well.
Json bootstrap(Json pharmacy, Json blocks)
{
    return Json{{"activation", {{"id", "act-2"}, {"epoch", 7}}},
                {"staff",
                 {{"version", "s-9"},
                  {"staff",
                   Json::array({staffMember("u1", 3), staffMember("u2", 1),
                                Json{{"id", "u3"},
                                     {"name", "Di"},
                                     {"role", "owner"},
                                     {"discount_limit_percent", "0"},
                                     {"pin_version", 1}}})}}},
                {"device", {{"name", "Till 1"}, {"receipt_prefix", "T1"}}},
                {"register", {{"name", "Front"}}},
                {"location", {{"id", "loc-1"}}},
                {"pos_settings", nullptr},
                {"currency", {{"code", "KES"}, {"digits", 2}}},
                {"receipt", {{"business", {{"name", "Shop"}}}}},
                {"number_blocks", std::move(blocks)},
                {"server_time", {{"unix_ms", 1'773'144'000'000}}},
                {"pharmacy", std::move(pharmacy)}};
}

// The block covers 10 to 20 and says nothing of the next value. The activation is a parameter, as
// a block is kept for the current activation.
Json block(const std::string& id, const std::string& activation)
{
    return Json{{"id", id},
                {"register_activation_id", activation},
                {"epoch", 7},
                {"series", "receipt"},
                {"number_prefix", "A-"},
                {"start_value", 10},
                {"end_value", 20}};
}

class SeedPull : public test::DatabaseTest {
protected:
    std::int64_t number(const char* sql)
    {
        return read([sql](SqliteConnection& c) { return c.firstInt64(sql); });
    }
};

// Two bootstraps in a row: the first over leftovers of an older activation, the second over its
// own result with a number block partly used.
TEST_F(SeedPull, BootstrapStoresWhatTheDeviceServiceStores)
{
    write([](SqliteConnection& c) {
        // A block of activation act-1, which the answer's act-2 replaces.
        c.exec("INSERT INTO number_blocks VALUES ('old', 'act-1', 6, 'receipt', 'O-', 1, 9, 4)");
        // u1 has PIN version 3 here and in the answer, u2 goes from 0 to 1, and 'gone' is not in
        // the answer: one row for each of keep, reset and delete.
        c.exec("INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
               "pin_version, "
               "pin_verifier, pin_verifier_version) VALUES ('u1', 'Ann', 'cashier', '[]', '0', 3, "
               "'v1', 3), "
               "('u2', 'Bo', 'cashier', '[]', '0', 0, 'v2', 0), ('gone', 'Cy', 'owner', '[]', '0', "
               "1, NULL, NULL)");
        // Stored beforehand so that its removal by the bootstrap can be seen.
        t::storeDeviceJson(c, "rv.catalog", Json{{"data", {}}});
        // The switch is the text "yes" and not the boolean true, and that counts as off.
        t::storeBootstrap(c,
                          bootstrap(Json{{"enabled", "yes"}}, Json::array({block("b1", "act-2")})));
    });
    EXPECT_EQ(storedJson("activation"), (Json{{"id", "act-2"}, {"epoch", 7}}));
    // A null that was sent is kept as the text "null", while a value that is not stored reads as
    // nullopt, as rv.pharmacy does below.
    EXPECT_EQ(storedText("pos_settings"), "null");
    // The answer has no support part, and that is stored as switched off rather than left out.
    EXPECT_EQ(storedJson("support"), (Json{{"off", true}}));
    EXPECT_EQ(storedText("offline_limit_hours"), "null");
    EXPECT_EQ(storedText("staff_version"), "s-9");
    EXPECT_EQ(storedText("rv.pharmacy"), std::nullopt);
    EXPECT_EQ(storedText("rv.catalog"), std::nullopt); // a bootstrap without the switch forgets it
    EXPECT_EQ(number("SELECT count(*) FROM number_blocks"), 1); // only the current activation's
    // a member whose PIN is unchanged keeps the verifier; a changed PIN drops it; the unlisted go
    EXPECT_EQ(number("SELECT count(*) FROM staff_members WHERE id = 'u1' AND pin_verifier = 'v1'"),
              1);
    EXPECT_EQ(number("SELECT count(*) FROM staff_members WHERE id = 'u2' AND pin_verifier IS NULL"),
              1);
    // u1, u2 and u3; 'gone' has been deleted.
    EXPECT_EQ(number("SELECT count(*) FROM staff_members"), 3);
    // permissions are stored as the JSON text of whatever was sent, null included
    EXPECT_EQ(number("SELECT count(*) FROM staff_members WHERE id = 'u3' AND permissions = 'null'"),
              1);
    // u1 and u2. Both rows existed with '0' and '[]', so this also shows that a kept member takes
    // over the new values.
    EXPECT_EQ(number("SELECT count(*) FROM staff_members WHERE discount_limit_percent = '12.5' "
                     "AND permissions = '[\"sales.void\"]'"),
              2);

    write([](SqliteConnection& c) {
        // The till has used 10 to 14 of the block. Taking the start value of the same block again
        // would hand those numbers out twice.
        c.exec("UPDATE number_blocks SET next_value = 15");
        Json answer = bootstrap(Json{{"enabled", true}}, Json::array({block("b1", "act-2")}));
        answer["offline_limit_hours"] = 48;
        t::storeBootstrap(c, answer);
    });
    EXPECT_EQ(number("SELECT next_value FROM number_blocks WHERE id = 'b1'"),
              15); // never moved back
    // With the boolean true the switch is stored, where "yes" left nothing.
    EXPECT_EQ(storedJson("rv.pharmacy"), (Json{{"enabled", true}}));
    EXPECT_EQ(storedText("offline_limit_hours"), "48");
}

// Follows one variant through an insert and an update, with its product deleted under it, then
// lets a page fail halfway.
TEST_F(SeedPull, CatalogueRowsAsThePullWritesThem)
{
    write([](SqliteConnection& c) {
        t::writeCatalogRows(c, "products",
                            Json::array({t::ProductRow{.id = "p1", .name = "Soap"}.toJson()}));
        // A price of 199.9 loses its fraction and becomes 199, the text "1" becomes the number 1,
        // and the name left out becomes NULL.
        t::writeCatalogRows(
            c, "variants",
            Json::array(
                {Json{{"id", "v1"}, {"product_id", "p1"}, {"price", 199.9}, {"is_active", "1"}}}));
        // The other way round from the price: a quantity sent as the number 12 is stored as the
        // text '12'.
        t::writeCatalogRows(
            c, "pack_sizes",
            Json::array(
                {Json{{"id", "k1"}, {"variant_id", "v1"}, {"name", "Box"}, {"quantity", 12}}}));
        // A brand with nothing but an id must not fail the write; no check below reads it back.
        t::writeCatalogRows(c, "brands", Json::array({Json{{"id", "b1"}}}));
    });
    // Kept to compare after the update. A row that was deleted and inserted again could come back
    // with another rowid.
    const auto rowid = number("SELECT rowid FROM variants WHERE id = 'v1'");
    EXPECT_EQ(
        number("SELECT price FROM variants WHERE id = 'v1' AND is_active = 1 AND name IS NULL"),
        199);
    EXPECT_EQ(number("SELECT count(*) FROM pack_sizes WHERE quantity = '12' AND price IS NULL"), 1);

    write([](SqliteConnection& c) {
        t::writeCatalogRows(
            c, "variants",
            Json::array({t::VariantRow{.id = "v1", .productId = "p1", .name = "Big"}.toJson()}));
        // The product goes while v1 still refers to it.
        t::writeCatalogRows(c, "products", Json::array({t::deletedRow("p1")}));
    });
    EXPECT_EQ(number("SELECT rowid FROM variants WHERE id = 'v1'"), rowid); // updated in place
    EXPECT_EQ(number("SELECT count(*) FROM products"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM variants"), 1); // nothing cascades

    // A bad row fails the page, and the page's transaction rolls back whole.
    EXPECT_THROW(write([](SqliteConnection& c) {
                     // The good row comes first and the bad one, whose name is a number, second.
                     // The count of 0 below therefore shows a rollback and not a row that was
                     // never reached.
                     t::writeCatalogRows(
                         c, "taxes",
                         Json::array({t::TaxRow{"t1", "VAT", "16"}.toJson(),
                                      Json{{"id", "t2"}, {"name", 5}, {"rate", "0"}}}));
                 }),
                 std::runtime_error);
    EXPECT_EQ(number("SELECT count(*) FROM taxes"), 0);
}

} // namespace
} // namespace pos::app
