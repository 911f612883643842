// The catalogue, pharmacy, held-sale and document pulls against the fake server.
#include "tests/pos_app/device/device_test_fixture.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/data/device_values.h"
#include "pos_app/device/pull_page.h"
#include "pos_app/device/text_form.h"
#include "pos_core/errors.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/server_rows.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using ::testing::HasSubstr;

// Drives the pulls end to end: rows go into the fake server's streams, a pull is awaited, and the
// outcome is read back from SQLite, the recorded requests and the log. Catalogue streams keep a
// cursor and store pages as they go, while held sales and documents are lists merged after they
// have been read. PullMergeTest adds outbox records and local rows, because undelivered records
// decide which local rows a merge may touch. Faults replace server answers to show what survives a
// failure. TextForm and PageTrail check the number format and the bounds of a run without a
// server.
TEST(TextForm, WritesDecimalDigitsNeverAnExponent)
{
    // Text passes through as it is, so "2.500" keeps its zeros. A real number with a whole value
    // keeps a fraction, so 16.0 gives "16.0" while the integer 12 gives "12". 18446744073709551615
    // is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one.
    const std::vector<std::pair<Json, std::string>> cases = {
        {"2.500", "2.500"},
        {12, "12"},
        {-3, "-3"},
        {16.0, "16.0"},
        {1e-7, "0.0000001"},
        {1.5e21, "1500000000000000000000.0"},
        {Json::parse("18446744073709551615"), "18446744073709551615"},
        {0.1, "0.1"},
        {true, "true"},
        {nullptr, "null"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(app::textForm(value), text) << value.dump();
}

Json products(int count, int from = 1)
{
    // Ids count up from the given start, so products(3, 4) makes p4, p5 and p6, which do not clash
    // with the p1 to p3 of products(3).
    Json rows = Json::array();
    for (int i = from; i < from + count; ++i)
        rows.push_back(ProductRow{.id = "p" + std::to_string(i), .name = "Item"}.toJson());
    return rows;
}

TEST_F(DeviceTest, CatalogueComesInPagesAndResumesFromTheStoredCursor)
{
    business().pageSize = 2;
    business().streams["products"] = products(3);
    setUpTill();
    awaitTask(device.pullCatalog());

    // Three rows at two a page take two requests. The first has an empty query because no cursor
    // is stored yet; the second carries the page token alone, here the id of the last row on the
    // page before.
    const auto pages = server.requestsTo("device/pull/products");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].query, "");
    EXPECT_EQ(pages[1].query, "page=p2");
    EXPECT_EQ(pages[1].header("X-Activation-Epoch"), "1");
    EXPECT_EQ(number("SELECT count(*) FROM products"), 3);
    EXPECT_EQ(number("SELECT cursor FROM sync_cursors WHERE stream = 'products'"), 3);
    // Nine cursor rows are left although this test filled just the products stream.
    EXPECT_EQ(number("SELECT count(*) FROM sync_cursors"), 9); // brands included
    EXPECT_THAT(storedText("last_sync").value_or(""),
                ::testing::MatchesRegex("2026-05-28T[0-9:]{8}\\.[0-9]{3}Z"));

    // The next pull starts where the last committed page ended, and sends the cursor only once.
    business().streams["products"].push_back(products(3, 4)[0]);
    // Each call builds the same three rows afresh and one of them is taken, so p4, p5 and p6 join
    // the stream after the three rows already pulled.
    business().streams["products"].push_back(products(3, 4)[1]);
    business().streams["products"].push_back(products(3, 4)[2]);
    awaitTask(device.pullCatalog());
    const auto again = server.requestsTo("device/pull/products").mid(2);
    ASSERT_EQ(again.size(), 2);
    // The stored cursor 3 leaves p4 to p6 to fetch. The first request sends it and brings p4 and
    // p5, and the second sends page=p5 without the cursor.
    EXPECT_EQ(again[0].query, "cursor=3");
    EXPECT_EQ(again[1].query, "page=p5");
    EXPECT_EQ(number("SELECT count(*) FROM products"), 6);
}

// Pages are stored a few together; a page that fails keeps the pages read before it, with the
// stream's cursor at their last row, so the next pull reads on from there.
TEST_F(DeviceTest, APageThatFailsKeepsThePagesReadBeforeIt)
{
    business().pageSize = 2;
    business().streams["products"] = products(9);
    setUpTill();
    // The task is held instead of awaited so that the fault can be set while the pull is under
    // way. Events are processed until the second request has reached the server.
    auto pulling = device.pullCatalog();
    processEventsUntil([&] { return server.requestsTo("device/pull/products").size() >= 2; });
    server.fault(FakeAnswer::json(500, {{"message", "Server Error"}}), "device/pull/products", 1);
    EXPECT_THROW(awaitTask(std::move(pulling)), app::ApiException);
    const auto asked = server.requestsTo("device/pull/products").size();
    // Nine rows at two a page would take five requests. The fault is set after the second has
    // arrived, so the failing request is the third or the fourth, depending on timing, and the
    // checks are written in terms of the number asked.
    ASSERT_GE(asked, 3);
    ASSERT_LT(asked, 5) << "no page asked after the failed one";
    // The pages before the failed one were full. With three requests that is 2 * (3 - 1) = 4 rows,
    // and the cursor stands at 4 too.
    EXPECT_EQ(number("SELECT count(*) FROM products"), 2 * (asked - 1));
    EXPECT_EQ(number("SELECT cursor FROM sync_cursors WHERE stream = 'products'"), 2 * (asked - 1))
        << "at the last row stored";
}

TEST_F(DeviceTest, CatalogueRowsKeepTheServersValues)
{
    // Of the forms tried here, the number 1 (whole or real), the text "1" and true are stored as
    // 1. The text "true", 0, null and 2 become 0, and the row is still kept: an odd flag makes a
    // variant inactive but does not skip it.
    const std::vector<std::pair<Json, int>> flags = {{1, 1},      {"1", 1}, {true, 1},    {1.0, 1},
                                                     {"true", 0}, {0, 0},   {nullptr, 0}, {2, 0}};
    Json variants = Json::array();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        Json row = VariantRow{.id = "v" + std::to_string(i), .productId = "p"}.toJson();
        row["is_active"] = flags[i].first;
        variants.push_back(row);
    }
    variants[0]["price"] = 199.99; // a fraction of a minor unit is cut off
    business().streams["variants"] = variants;
    business().streams["taxes"] = Json::array({TaxRow{"t1", "VAT", "x"}.toJson()});
    business().streams["taxes"][0]["rate"] = 1e-7;
    // The pack has no price, which is stored as NULL and read back below as 'none'. Its real
    // quantity 16.0 becomes the text "16.0".
    business().streams["pack_sizes"] = Json::array(
        {Json{{"id", "k1"}, {"variant_id", "v0"}, {"name", "Box"}, {"quantity", 16.0}}});
    // The deleted_at here has no effect: the stock level is stored with its quantity text as sent.
    business().streams["stock_levels"] = Json::array(
        {Json{{"variant_id", "v0"}, {"quantity", "2.500"}, {"deleted_at", "2026-01-01"}}});
    setUpTill();
    awaitTask(device.pullCatalog());

    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(number("SELECT is_active FROM variants WHERE id = 'v" + std::to_string(i) + "'"),
                  flags[i].second)
            << flags[i].first.dump();
    EXPECT_EQ(number("SELECT price FROM variants WHERE id = 'v0'"), 199);
    EXPECT_EQ(text("SELECT rate FROM taxes"), "0.0000001");
    EXPECT_EQ(text("SELECT quantity || '/' || ifnull(price, 'none') FROM pack_sizes"), "16.0/none");
    EXPECT_EQ(text("SELECT quantity FROM stock_levels"), "2.500"); // never deleted

    // A deletion removes the row; a deletion of an unknown id changes nothing.
    business().streams["variants"].push_back(deletedRow("v1"));
    business().streams["variants"].push_back(deletedRow("nope"));
    awaitTask(device.pullCatalog());
    // Eight variants less v1 leave seven.
    EXPECT_EQ(number("SELECT count(*) FROM variants"), static_cast<std::int64_t>(flags.size() - 1));
}

TEST_F(DeviceTest, ARowThatCannotBeStoredIsSkippedAndTheCursorMovesOn)
{
    const auto variant = [](const std::string& id) {
        return VariantRow{.id = id, .productId = "p"}.toJson();
    };
    Json priceAsText = variant("v2");
    priceAsText["price"] = "12";
    Json hugePrice = variant("v3");
    // 1e30 is a valid JSON number, but the largest signed 64-bit integer is about 9.2e18. The row
    // is skipped, since converting the value could not give a true price.
    hugePrice["price"] = 1e30;
    Json noId = variant("v4");
    noId["id"] = 4;
    // The null product_id gives this row a reason to be skipped, so that its id reaches the log.
    // Written raw, the line break in the id would start a second line that looks like a message of
    // its own.
    Json evilId = variant("v6\nsync: forged");
    evilId["product_id"] = nullptr;
    // The id is 100,000 characters long and the null price gets the row skipped, so the log line
    // has to shorten the id to stay under the 300 bytes checked below.
    Json hugeId = variant(std::string(100'000, 'x'));
    hugeId["price"] = nullptr;
    // The length is passed because a string built from the literal alone would end at the NUL, as
    // "v7". The four bytes are v, 7, NUL and b.
    const std::string nulId("v7\0b", 4); // text with a NUL inside is still text
    business().streams["variants"] =
        Json::array({variant("v1"), priceAsText, hugePrice, noId, "not an object", evilId,
                     variant("v5"), hugeId, variant(nulId)});
    setUpTill();
    awaitTask(device.pullCatalog());

    EXPECT_EQ(number("SELECT count(*) FROM variants WHERE id IN ('v1', 'v5')"), 2);
    // SQLite's length() of a text stops at the first NUL and would give 2 here; cast to a blob,
    // all 4 bytes are counted.
    EXPECT_EQ(number("SELECT count(*) FROM variants WHERE length(CAST(id AS BLOB)) = 4"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM variants"), 3);
    // Nine rows were sent and six of them skipped, yet the cursor reaches 9. If it stopped at a
    // bad row, the following pulls would fetch that row again and again.
    EXPECT_EQ(number("SELECT cursor FROM sync_cursors WHERE stream = 'variants'"), 9);
    EXPECT_TRUE(logged("skipped variants row \"v2\": \"price\" is not a number"));
    EXPECT_TRUE(logged("skipped variants row \"v3\": \"price\" is beyond 64 bits"));
    // An id that is not text is logged as its JSON value, so 4 appears without quotes. A row that
    // is not an object has no id to show, hence the other wording.
    EXPECT_TRUE(logged("skipped variants row 4: \"id\" is not text"));
    EXPECT_TRUE(logged("skipped variants row without id: the row is not an object"));
    EXPECT_TRUE(logged("skipped variants row \"v6\\nsync: forged\""));
    EXPECT_TRUE(logged("skipped variants row \"xxxxxxxx"));
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_LT(line.size(), 300u);
    }
}

// The readers compute with every stored decimal: one that does not read must never be stored.
TEST_F(DeviceTest, ADecimalThatDoesNotReadIsLeftOutWithItsRow)
{
    // A decimal sent as text must be ASCII digits with an optional minus and an optional fraction.
    // "1." has no digit after its point, "٣" is a digit in Unicode but not in ASCII, and "1.5\n"
    // would slip past a pattern whose end anchor allows a last line break. The text "1e5" is
    // refused, although a JSON number such as 1e-7 is accepted and written out in digits.
    const std::vector<Json> unreadable = {nullptr, true, "abc", Json::object(), "1e5",
                                          "",      "1.", " 1",  "+1",           "0x10",
                                          "1,5",   "-",  "٣",   Json::array(),  "1.5\n"};
    // Each list opens with one good row, so the checks can tell a skipped row from a rejected
    // page.
    Json taxes = Json::array({TaxRow{"t-ok", "VAT", "16.5"}.toJson()});
    Json stock = Json::array({StockRow{"v-ok", "2.500"}.toJson()});
    Json packs = Json::array(
        {Json{{"id", "k-ok"}, {"variant_id", "v-ok"}, {"name", "Box"}, {"quantity", 12}}});
    // The index ties the three streams together: t0, v0 and k0 all carry the null at index 0, and
    // the log checks below name those rows.
    for (std::size_t i = 0; i < unreadable.size(); ++i) {
        const std::string n = std::to_string(i);
        taxes.push_back(Json{{"id", "t" + n}, {"name", "Bad"}, {"rate", unreadable[i]}});
        stock.push_back(Json{{"variant_id", "v" + n}, {"quantity", unreadable[i]}});
        packs.push_back(Json{
            {"id", "k" + n}, {"variant_id", "v-ok"}, {"name", "Box"}, {"quantity", unreadable[i]}});
    }
    business().streams["taxes"] = taxes;
    business().streams["stock_levels"] = stock;
    business().streams["pack_sizes"] = packs;
    setUpTill();
    awaitTask(device.pullCatalog());

    // The concatenation runs over the whole table, so one comparison proves both that the good row
    // was stored and that no other row was.
    EXPECT_EQ(text("SELECT group_concat(id || '=' || rate) FROM taxes"), "t-ok=16.5");
    EXPECT_EQ(text("SELECT group_concat(variant_id || '=' || quantity) FROM stock_levels"),
              "v-ok=2.500");
    EXPECT_EQ(text("SELECT group_concat(id || '=' || quantity) FROM pack_sizes"), "k-ok=12");
    EXPECT_EQ(number("SELECT count(*) FROM sync_cursors WHERE stream = 'stock_levels'"), 1);
    EXPECT_TRUE(logged("skipped taxes row \"t0\": \"rate\" is not a decimal number"));
    EXPECT_TRUE(logged("skipped stock_levels row \"v0\": \"quantity\" is not a decimal number"));
}

// Pricing divides by 100 plus an included rate, and a pack sells its quantity of stock.
TEST_F(DeviceTest, RatesOutsideAHundredAndPacksOfNoUnitsAreLeftOut)
{
    // Both ends of the range are allowed. A rate of -100 would make the divisor 100 + (-100) = 0
    // and -200 would make it negative, while -0.001 and 100.001 lie just outside the bounds.
    // Numbers and text are held to the same range.
    const std::vector<std::pair<Json, bool>> rates = {
        {"-100", false}, {-50, false}, {"-200", false}, {"-0.001", false}, {"100.001", false},
        {"1000", false}, {"0", true},  {"100", true},   {"16.5", true},    {0, true}};
    // The quantity must be above zero but need not be whole, so "0.5" passes. "0.000" has to be
    // recognised as zero by its value, not its spelling.
    const std::vector<std::pair<Json, bool>> quantities = {
        {0, false},       {"0", false},  {-6, false}, {"-0.5", false},
        {"0.000", false}, {"0.5", true}, {12, true}};
    Json taxes = Json::array();
    for (std::size_t i = 0; i < rates.size(); ++i)
        taxes.push_back(TaxRow{"t" + std::to_string(i), "VAT", "0"}.toJson());
    Json packs = Json::array();
    // The rate is set on the finished JSON in place of the "0", so that a number such as -50
    // reaches the till as a number and not as text.
    for (std::size_t i = 0; i < rates.size(); ++i)
        taxes[i]["rate"] = rates[i].first;
    for (std::size_t i = 0; i < quantities.size(); ++i)
        packs.push_back(Json{{"id", "k" + std::to_string(i)},
                             {"variant_id", "v"},
                             {"name", "Box"},
                             {"quantity", quantities[i].first}});
    business().streams["taxes"] = taxes;
    business().streams["pack_sizes"] = packs;
    setUpTill();
    awaitTask(device.pullCatalog());

    for (std::size_t i = 0; i < rates.size(); ++i)
        EXPECT_EQ(number("SELECT count(*) FROM taxes WHERE id = 't" + std::to_string(i) + "'"),
                  rates[i].second ? 1 : 0)
            << rates[i].first.dump();
    for (std::size_t i = 0; i < quantities.size(); ++i)
        EXPECT_EQ(number("SELECT count(*) FROM pack_sizes WHERE id = 'k" + std::to_string(i) + "'"),
                  quantities[i].second ? 1 : 0)
            << quantities[i].first.dump();
    EXPECT_TRUE(logged("skipped taxes row \"t0\": \"rate\" is not a percentage from 0 to 100"));
    EXPECT_TRUE(logged("skipped pack_sizes row \"k0\": \"quantity\" is not above 0"));
    // The cursor is set even though six of the ten rates were left out.
    EXPECT_EQ(number("SELECT cursor IS NOT NULL FROM sync_cursors WHERE stream = 'taxes'"), 1);
}

// A scan is trimmed of every Unicode space, so a pulled code must be too or it is never found.
TEST_F(DeviceTest, PulledBarcodesAreTrimmedAsAScanIs)
{
    const std::vector<std::string> sent = {"4006381333931\u00a0", "\u2003 501\t", "\u3000777\u2028",
                                           "inner\u00a0space"};
    Json codes = Json::array();
    for (std::size_t i = 0; i < sent.size(); ++i)
        codes.push_back(
            Json{{"id", "b" + std::to_string(i)}, {"variant_id", "v"}, {"code", sent[i]}});
    business().streams["barcodes"] = codes;
    setUpTill();
    awaitTask(device.pullCatalog());

    // group_concat joins rows in the order they arrive, so the subquery sorts them by id first.
    EXPECT_EQ(text("SELECT group_concat(code, '|') FROM (SELECT code FROM barcodes ORDER BY id)"),
              "4006381333931|501|777|inner\u00a0space");
}

TEST_F(DeviceTest, ABadPageEnvelopeFailsThatPageOnly)
{
    business().streams["taxes"] = Json::array({TaxRow{"t1", "VAT", "16"}.toJson()});
    business().streams["units"] = Json::array({Json{{"id", "u1"}, {"name", "Piece"}}});
    setUpTill();
    // The two big cursors sit one step outside the signed 64-bit range: 9223372036854775808 is
    // 2^63, and -9223372036854775809 is one below -2^63. As a double the second rounds to exactly
    // -2^63, so a range check made after that conversion would let it through. The envelope with
    // next_page 2 has a page token that is a number instead of text.
    const std::vector<Json> envelopes = {
        Json{{"rows", Json::object()}},
        Json{{"rows", Json::array()}, {"cursor", 4}}, // no server time
        Json{{"rows", Json::array()}, {"cursor", "4"}, {"server_time", {{"unix_ms", 1}}}},
        Json{{"rows", Json::array()},
             {"cursor", Json::parse("-9223372036854775809")}, // read as a double: -2^63
             {"server_time", {{"unix_ms", 1}}}},
        Json{{"rows", Json::array()},
             {"cursor", Json::parse("9223372036854775808")},
             {"server_time", {{"unix_ms", 1}}}},
        Json{{"rows", Json::array()}, {"next_page", 2}},
        Json("rows"),
    };
    for (const Json& envelope : envelopes) {
        SCOPED_TRACE(envelope.dump());
        server.fault(FakeAnswer::json(200, {{"data", envelope}}), "device/pull/units", 1);
        // Without its cursor the taxes stream is read from the start again, so t1 is sent anew in
        // each round. Had the cursor stayed, the pull would bring no tax row and the count of 1
        // below would fail.
        exec("DELETE FROM sync_cursors; DELETE FROM taxes");
        // The answer has status 200 and a wrong shape, so the error is a TypeError and not the
        // ApiException of a failed request.
        EXPECT_THROW(awaitTask(device.pullCatalog()), core::TypeError);
        EXPECT_EQ(number("SELECT count(*) FROM taxes"), 1); // the earlier stream's page stays
        EXPECT_EQ(number("SELECT count(*) FROM sync_cursors WHERE stream = 'units'"), 0);
        EXPECT_EQ(number("SELECT count(*) FROM units"), 0);
    }
}

TEST_F(DeviceTest, PharmacyListsFollowTheSwitchTheServerAndTrustedTime)
{
    // bootstrap() is not called yet, so the till has neither a stored rv.pharmacy switch nor
    // trusted time, which the first two steps depend on.
    pair();
    awaitTask(device.activate());
    business().pharmacyEnabled = true;
    business().pharmacyData = {{"medicines", Json::array()}};
    business().denylistData = Json::array({"batch-1"});

    // Switched off: no request.
    awaitTask(device.pullPharmacy());
    EXPECT_TRUE(server.requestsTo("rv/device/pharmacy").isEmpty());

    // No trusted time yet: the catalogue is kept, the denylist is not.
    write([](app::SqliteConnection& c) {
        app::DeviceValueAccess::setJson(c, "rv.pharmacy", Json{{"enabled", true}});
        app::DeviceValueAccess::setJson(c, "rv.denylist", Json{{"old", true}});
    });
    awaitTask(device.pullPharmacy());
    EXPECT_EQ(storedJson("rv.catalog"), (Json{{"data", business().pharmacyData}}));
    EXPECT_EQ(storedText("rv.denylist"), std::nullopt);

    // With trusted time the denylist is stored with it.
    business().pharmacyEnabled = true;
    // This bootstrap supplies the trusted time that was lacking. The switch is written again after
    // it, so the pull does not depend on what the bootstrap stored there.
    awaitTask(device.bootstrap());
    write([](app::SqliteConnection& c) {
        app::DeviceValueAccess::setJson(c, "rv.pharmacy", Json{{"enabled", true}});
    });
    awaitTask(device.pullPharmacy());
    // The denylist carries the time it was fetched, which the catalogue value above does not.
    // 2023-11-14T22:13:20Z is Unix second 1,700,000,000.
    EXPECT_EQ(storedJson("rv.denylist"),
              (Json{{"fetched_at", "2023-11-14T22:13:20.000Z"}, {"data", {"batch-1"}}}));

    // The server has no pharmacy for this till: all three values go, and the pull succeeds.
    business().pharmacyEnabled = false;
    awaitTask(device.pullPharmacy());
    for (const char* key : {"rv.pharmacy", "rv.catalog", "rv.denylist"})
        EXPECT_EQ(storedText(key), std::nullopt) << key;

    // Any other failure propagates and keeps what was stored.
    business().pharmacyEnabled = true;
    write([](app::SqliteConnection& c) {
        app::DeviceValueAccess::setJson(c, "rv.pharmacy", Json{{"enabled", true}});
    });
    // Just the next denylist request fails. A 500 must not be taken for "no pharmacy here": the
    // switch stays stored, so a later pull tries again.
    server.fault(FakeAnswer::error(500, "server_error"), "rv/device/denylist", 1);
    EXPECT_THROW(awaitTask(device.pullPharmacy()), app::ApiException);
    EXPECT_EQ(storedJson("rv.pharmacy"), (Json{{"enabled", true}}));
}

Json heldSale(const std::string& id, const std::string& label)
{
    // The server nests the staff name under user and the lines and discount under cart, while
    // held_sales keeps them in flat columns. The merge therefore has to cope with either object
    // being absent.
    return Json{
        {"id", id},
        {"label", label},
        {"user", {{"name", "Ann"}}},
        {"cart", {{"lines", Json::array({{{"variant_id", "v1"}}})}, {"cart_discount", nullptr}}},
        {"created_at", "2026-03-01T10:00:00Z"}};
}

// Sets up the till's side of a merge. Local held sales are labelled 'local' by 'Bo' and the
// server's come from 'Ann', so labels() shows for each row which side won.
class PullMergeTest : public DeviceTest {
protected:
    void record(const std::string& id, const std::string& type, const std::string& state,
                const Json& payload)
    {
        write([=](app::SqliteConnection& c) {
            auto insert =
                c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                          "device_time, payload, state) VALUES (?, ?, 'act-1', 1, 0, 0, ?, ?)");
            insert.bind(1, id).bind(2, type).bind(3, payload.dump()).bind(4, state);
            insert.step();
        });
    }
    void localHeldSale(const std::string& id)
    {
        // The id is joined into the SQL as it stands, so it must not contain a quote.
        exec("INSERT INTO held_sales (id, label, staff_name, lines, created_at, state) VALUES ('" +
             id + "', 'local', 'Bo', '[]', 0, 'open')");
    }
    std::string labels()
    {
        // Joining with || gives NULL when one part is NULL, and group_concat leaves NULLs out, so
        // a row without a staff name would vanish from the result. An empty table gives NULL as
        // well, which becomes "".
        return text("SELECT group_concat(id || ':' || label || ':' || staff_name, ' ') FROM "
                    "(SELECT * FROM held_sales ORDER BY id)")
            .value_or("");
    }
};

TEST_F(PullMergeTest, HeldSalesKeepTheTillsUndeliveredChanges)
{
    setUpTill();
    for (const char* id : {"h1", "h2", "h4", "h5", "h6", "h7"})
        localHeldSale(id);
    // Pending, review and failed all count as undelivered, so h1, h2 and h5 keep the till's
    // version. The record of h6 is synced, so the server's copy replaces the local one. h4 has no
    // record to hold it.
    record("o1", "held_sale.discarded", "pending", {{"held_sale_id", "h1"}});
    record("o2", "held_sale.created", "review", {{"held_sale_id", "h2"}});
    record("o5", "held_sale.resumed", "failed", {{"held_sale_id", "h5"}});
    record("o6", "held_sale.created", "synced", {{"held_sale_id", "h6"}});
    Json noUser = heldSale("h8", "no user");
    noUser.erase("user");
    Json noCart = heldSale("h7", "bad");
    noCart.erase("cart");
    business().pageSize = 3;
    // At three a page the two h3 rows fall on different pages, the first and the second, so
    // duplicates must be noticed across the whole list. The later row wins.
    business().streams["held_sales"] =
        Json::array({heldSale("h1", "server"), heldSale("h2", "server"), heldSale("h3", "first"),
                     heldSale("h6", "server"), noCart, heldSale("h3", "second"), noUser});
    awaitTask(device.pullHeldSales());

    // h1 and h2 wait for their records, listed or not (h5); h4 is gone from the server; h7 is
    // listed but unreadable, so the local copy stays.
    EXPECT_EQ(labels(),
              "h1:local:Bo h2:local:Bo h3:second:Ann h5:local:Bo h6:server:Ann "
              "h7:local:Bo h8:no user:");
    // Three columns are joined without a separator: the lines as JSON, "-" for the NULL discount,
    // and created_at in Unix seconds. The result is therefore not a negative number; 1772359200 is
    // 2026-03-01T10:00:00Z.
    EXPECT_EQ(text("SELECT lines || ifnull(cart_discount, '-') || created_at FROM held_sales "
                   "WHERE id = 'h3'"),
              "[{\"variant_id\":\"v1\"}]-1772359200");
    EXPECT_TRUE(logged("held_sales row \"h3\" came twice"));
    EXPECT_TRUE(logged("skipped held_sales row \"h7\": \"cart\" is not an object"));
    EXPECT_EQ(server.requestsTo("device/pull/held_sales").size(), 3);

    // A failing page writes nothing.
    server.fault(FakeAnswer::error(500, "server_error"), "device/pull/held_sales", 1);
    // The stream is emptied as well, so a pull that took the failure for an empty list would
    // delete h3 and be caught below.
    business().streams["held_sales"] = Json::array();
    EXPECT_THROW(awaitTask(device.pullHeldSales()), app::ApiException);
    EXPECT_THAT(labels(), HasSubstr("h3:second"));
}

// The pusher sets a record aside when its payload does not read; once, such a record failed
// every held-sales pull and so every sync run after it.
TEST_F(PullMergeTest, AHeldSaleRecordWhosePayloadDoesNotReadIsLeftOutOfTheMerge)
{
    setUpTill();
    localHeldSale("h1");
    localHeldSale("h2");
    record("o1", "held_sale.discarded", "pending", {{"held_sale_id", "h1"}});
    // These are broken JSON, no text at all, an array, an object without the id, and an id that is
    // a number.
    const std::vector<std::string> unreadable = {"{\"held_sale_id\":", "", "[]", "{}",
                                                 "{\"held_sale_id\":7}"};
    for (std::size_t i = 0; i < unreadable.size(); ++i)
        write([&](app::SqliteConnection& c) {
            // record() takes a Json value and dumps it, so it cannot write broken JSON. The raw
            // text is bound here instead.
            auto insert =
                c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                          "device_time, payload, state, last_code) VALUES (?, 'held_sale.created', "
                          "'act-1', 1, 0, 0, ?, 'failed', 'record_unreadable')");
            insert.bind(1, "bad" + std::to_string(i)).bind(2, unreadable[i]);
            insert.step();
        });
    business().streams["held_sales"] = Json::array({heldSale("h3", "server")});
    awaitTask(device.pullHeldSales());

    // h1 is still held by its readable record o1, which shows that the bad records do not switch
    // that protection off. h2 has no record and is not listed, so it goes.
    EXPECT_EQ(labels(), "h1:local:Bo h3:server:Ann");
}

Json storeSale(const std::string& id, Json total, Json voided = false)
{
    // The time has an offset and a fraction: 10:00:00.500+01:00 is 09:00:00.500Z, stored as the
    // whole second 1772355600.
    return Json{{"id", id},
                {"number", "R-" + id},
                {"register", {{"name", "Front"}}},
                {"occurred_at", "2026-03-01T10:00:00.500+01:00"},
                {"total", total},
                {"voided", voided},
                {"lines", Json::array()}};
}

TEST_F(PullMergeTest, DocumentsReplaceTheCopiesAndMarkDeliveredReturns)
{
    setUpTill();
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) VALUES "
         "('s', 'act-1', 1, 'u', 0, 0)");
    // Both returns start unmarked; the outbox states below, synced for r1 and pending for r2, make
    // the difference.
    for (const char* id : {"r1", "r2"})
        exec(std::string("INSERT INTO returns (id, number, sale_id, sale_number, shift_id, "
                         "staff_id, reason, occurred_at, total, tax_total) VALUES ('") +
             id + "', 'N" + id + "', 'x', 'X', 's', 'u', 'why', 0, 1, 0)");
    record("o1", "return.completed", "synced", {{"return_id", "r1"}});
    record("o2", "return.completed", "pending", {{"return_id", "r2"}});
    exec("INSERT INTO store_sales VALUES ('old', 'R-old', 'x', 0, 1, 0, '{}')");
    // This sale has no register and its voided flag is the text "true". It is stored all the same,
    // with an empty register name and voided as 0, like the flags of the catalogue.
    Json noRegister = storeSale("s2", 500, "true");
    noRegister.erase("register");
    business().streams["sales"] = Json::array(
        {storeSale("s1", 100), noRegister, storeSale("s1", 250, true), storeSale("s3", "x")});
    const auto quotation = [](const char* id, Json validUntil) {
        return Json{{"id", id}, {"number", "Q-1"}, {"valid_until", validUntil}, {"total", 70}};
    };
    // "2026-02-30" has the right form but names a day that does not exist, and 20260401 is a
    // number and not text. Of the four quotations q1 alone is stored.
    business().streams["quotations"] =
        Json::array({quotation("q0", "2026-02-30"), quotation("q1", "2026-04-01"),
                     quotation("q2", "not a date"), quotation("q3", 20260401)});
    awaitTask(device.pullDocuments());

    // Id and flag are joined directly: "r11" is r1 with reflected 1, and "r20" is r2 with 0.
    EXPECT_EQ(text("SELECT group_concat(id || reflected) FROM (SELECT * FROM returns ORDER BY id)"),
              "r11,r20");
    EXPECT_EQ(
        text("SELECT group_concat(id || ':' || register_name || ':' || total || ':' || "
             "voided || ':' || occurred_at, ' ') FROM (SELECT * FROM store_sales ORDER BY id)"),
        "s1:Front:250:1:1772355600 s2::500:0:1772355600");
    // The whole server object is kept as JSON text beside the columns, and it comes from the later
    // of the two s1 rows.
    EXPECT_EQ(text("SELECT document FROM store_sales WHERE id = 's1'"),
              storeSale("s1", 250, true).dump());
    EXPECT_EQ(text("SELECT valid_until || total FROM open_quotations"), "2026-04-0170");
    EXPECT_TRUE(logged("sales row \"s1\" came twice"));
    EXPECT_TRUE(logged("skipped sales row \"s3\": \"total\" is not a number"));
    EXPECT_TRUE(logged("skipped quotations row \"q0\": \"valid_until\" is not a YYYY-MM-DD date"));
    EXPECT_TRUE(logged("skipped quotations row \"q2\": \"valid_until\" is not a YYYY-MM-DD"));

    // A failed fetch writes nothing; empty lists empty the copies.
    server.fault(FakeAnswer::error(503, "unavailable"), "device/pull/quotations", 1);
    // The sales list is now empty and can be fetched, yet both stored sales survive the first
    // pull, because the quotations request fails. The two lists are fetched before either is
    // written. The fault covers one request, so the second pull goes through.
    business().streams["sales"] = Json::array();
    business().streams["quotations"] = Json::array();
    EXPECT_THROW(awaitTask(device.pullDocuments()), app::ApiException);
    EXPECT_EQ(number("SELECT count(*) FROM store_sales"), 2);
    awaitTask(device.pullDocuments());
    EXPECT_EQ(number("SELECT count(*) FROM store_sales") +
                  number("SELECT count(*) FROM open_quotations"),
              0);
}

// Outbox rows are never pruned: the delivered returns of years of trading are named at once.
TEST_F(PullMergeTest, DocumentsPullNamesAHundredThousandDeliveredReturns)
{
    setUpTill();
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) VALUES "
         "('s', 'act-1', 1, 'u', 0, 0)");
    // One local return is enough. It bears the last id generated below, so a merge that handled
    // just the first part of the delivered ids would miss it.
    exec("INSERT INTO returns (id, number, sale_id, sale_number, shift_id, staff_id, reason, "
         "occurred_at, total, tax_total) VALUES ('r100000', 'N', 'x', 'X', 's', 'u', 'why', 0, 1, "
         "0)");
    // The records are generated inside SQLite by one statement. Their number is far above the
    // parameters SQLite lets one statement bind by default, so a merge binding one per return
    // would fail here.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, device_time, "
         "payload, state) SELECT 'o' || i, 'return.completed', 'act-1', 1, 0, 0, "
         "json_object('return_id', 'r' || i), 'synced' FROM n");
    awaitTask(device.pullDocuments());
    EXPECT_EQ(number("SELECT reflected FROM returns"), 1);
}

// A server that names the page just asked for again would be asked for ever.
TEST_F(PullMergeTest, APageThatNamesItselfAgainEndsItsList)
{
    setUpTill();
    // The flag adds the cursor and server time that the catalogue answer carries; the held-sales
    // answer goes without them.
    const auto endless = [](Json rows, bool cursor) {
        Json data = {{"rows", rows}, {"next_page", "same"}};
        if (cursor) {
            data["cursor"] = 5;
            data["server_time"] = {{"unix_ms", 1}};
        }
        return FakeAnswer::json(200, {{"data", data}});
    };
    server.fault(endless(products(1), true), "device/pull/products");
    server.fault(endless(Json::array({heldSale("h1", "server")}), false), "device/pull/held_sales");
    awaitTask(device.pullCatalog());
    awaitTask(device.pullHeldSales());

    const auto productPages = server.requestsTo("device/pull/products");
    // The first request has no token and is told "same"; the second asks for that page and is told
    // "same" again, so no third request is made. The cursor 5 from the pages read is kept.
    ASSERT_EQ(productPages.size(), 2);
    EXPECT_EQ(productPages[1].query, "page=same");
    EXPECT_EQ(number("SELECT cursor FROM sync_cursors WHERE stream = 'products'"), 5);
    EXPECT_EQ(server.requestsTo("device/pull/stock_levels").size(), 1); // the streams after go on
    EXPECT_EQ(server.requestsTo("device/pull/held_sales").size(), 2);
    EXPECT_EQ(labels(), "h1:server:Ann");
    EXPECT_TRUE(
        logged("sync: products stopped after 2 pages: the server named a page of this run again"));
    EXPECT_TRUE(logged("sync: device/pull/held_sales stopped after 2 pages"));
}

// A list cut short by the bounds of a run says nothing of the rows after the cut: the till once
// deleted every held sale and copy the server still listed there.
TEST_F(PullMergeTest, AListCutShortMergesWhatItReadAndDeletesNothing)
{
    setUpTill();
    localHeldSale("h1");
    localHeldSale("h2");
    exec("INSERT INTO store_sales VALUES ('s-old', 'R-old', 'x', 0, 1, 0, '{}')");
    exec("INSERT INTO open_quotations (id, number, valid_until, total, document) VALUES "
         "('q-old', 'Q-old', '2026-04-01', 5, '{}')");
    // The answer names the page "same" each time, so the list ends at its second page with rows
    // possibly left unread.
    const auto cut = [](Json rows) {
        return FakeAnswer::json(200, {{"data", {{"rows", rows}, {"next_page", "same"}}}});
    };
    server.fault(cut(Json::array({heldSale("h3", "server")})), "device/pull/held_sales");
    server.fault(cut(Json::array({storeSale("s1", 100)})), "device/pull/sales");
    EXPECT_EQ(awaitTask(device.pullHeldSales()), app::ListsRead::cut);
    // One cut list is enough for the result to be cut: sales stop early here while quotations are
    // read whole. Deletion is still decided list by list, so s-old stays and q-old goes.
    EXPECT_EQ(awaitTask(device.pullDocuments()), app::ListsRead::cut);

    EXPECT_EQ(labels(), "h1:local:Bo h2:local:Bo h3:server:Ann");
    EXPECT_EQ(text("SELECT group_concat(id, ' ') FROM (SELECT id FROM store_sales ORDER BY id)"),
              "s-old s1");
    EXPECT_EQ(number("SELECT count(*) FROM open_quotations"), 0) << "the whole list is empty";
    EXPECT_TRUE(logged("sync: device/pull/held_sales was read in part: its rows were merged and "
                       "no local row was deleted"));
    EXPECT_TRUE(logged("sync: device/pull/sales was read in part"));

    // Read whole again, the lists are mirrored as before.
    server.clearFaults();
    business().streams["held_sales"] = Json::array({heldSale("h3", "server")});
    EXPECT_EQ(awaitTask(device.pullHeldSales()), app::ListsRead::whole);
    // h1 and h2 have no outbox records, so a list read to its end removes them, where the cut list
    // had left them alone.
    EXPECT_EQ(labels(), "h3:server:Ann");
}

// A server whose pages name each other (1, 2, 1 …): the first page comes without a token, so
// each list stops when the second names the first again, after three requests.
TEST_F(PullMergeTest, PagesThatNameEachOtherEndTheirListWhenOneIsNamedAgain)
{
    setUpTill();
    const auto page = [](Json rows, const char* next) {
        return FakeAnswer::json(200, {{"data", {{"rows", rows}, {"next_page", next}}}});
    };
    // Requests without a token or with page=a are sent on to b, and page=b is sent on to a. The
    // answers carry neither cursor nor server time, and the catalogue pull still takes them
    // without an error.
    server.on("GET", QStringLiteral("device/pull/*"), [&](const RecordedRequest& request) {
        const bool second = request.query.contains(QLatin1String("page=b"));
        return page(Json::array(), second ? "a" : "b");
    });
    awaitTask(device.pullCatalog());
    awaitTask(device.pullHeldSales());
    awaitTask(device.pullDocuments());
    for (const char* list :
         {"device/pull/taxes", "device/pull/stock_levels", "device/pull/held_sales",
          "device/pull/sales", "device/pull/quotations"})
        EXPECT_EQ(server.requestsTo(list).size(), 3) << list;
}

TEST(PageTrail, FollowsEveryNewTokenUpToTheBoundsOfOneRun)
{
    app::PageTrail last;
    // No token means the list has ended by itself, so there is nothing to follow and no note to
    // log.
    EXPECT_FALSE(last.follow(std::nullopt));
    EXPECT_EQ(last.cutNote("x"), std::nullopt);

    // Two pages naming each other (1, 2, 1 …): the run stops at the first token named again,
    // after three pages, where it once went on to the bound of 10,000.
    app::PageTrail cycle;
    int asked = 1;
    // The first page counts as asked before follow() is called. It accepts "a" and "b", raising
    // the count to 2 and then 3, and refuses the second "a".
    while (cycle.follow(asked % 2 ? "a" : "b"))
        ++asked;
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(cycle.cutNote("taxes"),
              "taxes stopped after 3 pages: the server named a page of this run again");

    // Ever new tokens: the page bound; pages of 256 KiB kept: the bytes bound, long before.
    app::PageTrail endless;
    // The count runs on from 3 merely to make tokens that have not been used; its final value is
    // not checked.
    while (endless.follow("p" + std::to_string(asked)))
        ++asked;
    EXPECT_EQ(endless.cutNote("taxes"),
              "taxes stopped after 10000 pages, the most one run asks for");
    app::PageTrail heavy;
    int pages = 0;
    while (heavy.follow("p" + std::to_string(pages), 256 << 10))
        ++pages;
    // Each page keeps 256 << 10 = 262,144 bytes, and 256 of them make 64 MiB. The page whose next
    // token is refused has been read as well, hence the + 1.
    EXPECT_EQ(pages + 1, static_cast<int>(app::PageTrail::maxBytes / (256 << 10)));
    EXPECT_THAT(heavy.cutNote("held_sales").value_or(""),
                HasSubstr("held_sales stopped after 256 pages and "));
    // A token is kept for the run too: ever longer ones are bounded by the bytes as well.
    app::PageTrail longTokens;
    pages = 0;
    // No page size is passed, so the tokens alone use up the bytes. Each is 1 MiB plus a few
    // digits that keep it distinct, so 64 of them exceed 64 MiB and at most 63 are followed.
    while (longTokens.follow(std::string(1 << 20, 'a' + pages % 26) + std::to_string(pages)))
        ++pages;
    EXPECT_LT(pages, 64);
}

} // namespace
} // namespace pos::test
