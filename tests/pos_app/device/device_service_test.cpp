// Pairing, activation, bootstrap and number blocks against the fake server.
#include "tests/pos_app/device/device_test_fixture.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/api/server_address.h"
#include "pos_app/data/device_values.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"
#include "tests/support/api_test_helpers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::ApiException;

// The limit 1e-7 is a number that is commonly printed with an exponent; the bootstrap test expects
// it to be stored as the plain decimal 0.0000001.
Json staffMember(const std::string& id, std::int64_t pinVersion)
{
    return Json{{"id", id},
                {"name", "Ann " + id},
                {"role", "cashier"},
                {"permissions", {"sales.void"}},
                {"discount_limit_percent", 1e-7},
                {"pin_version", pinVersion}};
}

TEST_F(DeviceTest, AdoptStoresThePairingAndRefusesAPlainHttpRemoteAddress)
{
    // The address is refused before anything is kept: afterwards there is neither a token nor a
    // server address.
    EXPECT_THROW(awaitTask(device.adopt(business().device, QUrl("http://shop.example/"), "t")),
                 app::ServerAddressError);
    EXPECT_EQ(secrets.value(app::deviceTokenSecret), std::nullopt);
    EXPECT_EQ(awaitTask(device.server()), std::nullopt);
    // Without an address no request is even tried.
    try {
        awaitTask(device.activate());
        FAIL() << "activated without a server";
    } catch (const core::StateError& error) {
        EXPECT_STREQ(error.what(), "This device is not registered with a server.");
    }
    EXPECT_TRUE(server.requests().isEmpty());

    pair();
    EXPECT_EQ(secrets.value(app::deviceTokenSecret), "device-token");
    EXPECT_EQ(awaitTask(device.server()), server.address());
    EXPECT_EQ(storedJson("device"), business().device);
}

TEST_F(DeviceTest, ActivationReusesALiveOneAndTakesANewOneOtherwise)
{
    // onServer is the activation the server already holds, and posts is how many new ones the till
    // may ask for. An empty storedId means that activate() must fail and store nothing.
    struct Case {
        const char* name;
        std::optional<Json> onServer;
        bool assigned;
        int posts;
        std::optional<std::string> storedId;
    };
    // The two differ in what counts: a null ended_at marks the activation as live, a time in it
    // marks it as over.
    const Json live = {{"id", "act-live"}, {"epoch", 4}, {"ended_at", nullptr}};
    const Json ended = {{"id", "act-old"}, {"epoch", 3}, {"ended_at", "2025-01-01T00:00:00Z"}};
    const std::vector<Case> cases = {
        {"no activation", std::nullopt, true, 1, "act-1"},
        {"live", live, true, 0, "act-live"},
        {"ended", ended, true, 1, "act-1"},
        {"not assigned to a register", std::nullopt, false, 1, std::nullopt},
    };
    pair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the activation stored by one case would still be there in the next, and the
        // case that must store nothing could not be told apart.
        write([](app::SqliteConnection& con) {
            con.exec("DELETE FROM device_values WHERE key = 'activation'");
        });
        business().activation = c.onServer;
        // Starting the count again lets each case that takes a new activation expect the same id,
        // act-1.
        business().activationCount = 0;
        business().deviceAssigned = c.assigned;
        // This counts all earlier requests to the path, whatever their method, so that mid() below
        // can skip them and look at this case's requests alone.
        const auto postsBefore = server.requestsTo("device/activation").size();
        if (c.storedId) {
            awaitTask(device.activate());
            EXPECT_EQ(storedJson("activation")["id"], *c.storedId);
        } else {
            // The refusal comes in answer to the POST, which is why this case still expects one.
            const ApiException error = failureOf(device.activate());
            EXPECT_EQ(error.code(), "device_not_associated");
            EXPECT_EQ(storedText("activation"), std::nullopt);
        }
        int posts = 0;
        for (const auto& request : server.requestsTo("device/activation").mid(postsBefore))
            posts += request.method == "POST";
        EXPECT_EQ(posts, c.posts);
        // The activation calls never carry an epoch.
        for (const auto& request : server.requestsTo("device/activation"))
            EXPECT_FALSE(request.header("X-Activation-Epoch"));
    }
}

// Every later record and number block needs the activation's id and epoch.
TEST_F(DeviceTest, AnActivationAnswerWithoutIdAndEpochIsRefusedAndTheStoredOneStays)
{
    pair();
    awaitTask(device.activate());
    const Json stored = storedJson("activation");
    // Each answer lacks a usable id or epoch in its own way: no object at all, an object inside an
    // array, a missing member, a wrong type, or an epoch of 1e30 that does not fit 64 bits.
    const std::vector<Json> answers = {
        nullptr,
        "act-2",
        Json::object(),
        Json::array({{{"id", "act-2"}, {"epoch", 2}}}),
        {{"id", 5}, {"epoch", 2}},
        {{"id", "act-2"}},
        {{"id", "act-2"}, {"epoch", "2"}},
        {{"id", "act-2"}, {"epoch", 1e30}},
        {{"id", nullptr}, {"epoch", 2}, {"ended_at", nullptr}}, // "live", as the GET sees it
    };
    for (const Json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        // The answer arrives with status 200, so the refusal must come from reading the body, not
        // from the status.
        server.fault(FakeAnswer::json(200, {{"data", answer}}), "device/activation");
        const ApiException error = failureOf(device.activate());
        EXPECT_EQ(error.kind(), app::ApiErrorKind::malformedResponse);
        EXPECT_EQ(storedJson("activation"), stored);
        // Takes the spoilt answer away, so that it cannot reach the next round or the call after
        // the loop.
        server.clearFaults();
    }
    // The activation kept through all the refusals must still serve for asking number blocks; an
    // exception here would fail the test.
    awaitTask(device.ensureNumberBlocks());
}

TEST_F(DeviceTest, BootstrapStoresTheDocumentAndAnchorsTheClock)
{
    // The server reports PIN version 2 for u1 and 5 for u2, and does not know "gone". Set against
    // the rows inserted below, this gives one unchanged PIN, one changed PIN and one member to
    // remove.
    business().staff = Json::array({staffMember("u1", 2), staffMember("u2", 5)});
    business().currency = {{"code", "JOD"}, {"digits", 3}};
    business().offlineLimitHours = 12.0;
    pair();
    awaitTask(device.activate());
    // For u1 the three kept values join up as "kept", 3 and 99, giving "kept399". In SQL, joining
    // with a NULL gives NULL, so losing any one of them fails that check. u2 moves from version 4
    // to 5, so its verifier is out of date.
    exec("INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
         "pin_version, pin_verifier, pin_verifier_version, failed_pins, locked_until) VALUES "
         "('u1', 'A', 'cashier', '[]', '0', 2, 'kept', 2, 3, 99), "
         "('u2', 'B', 'cashier', '[]', '0', 4, 'stale', 4, 1, NULL), "
         "('gone', 'C', 'owner', '[]', '0', 1, NULL, NULL, 0, NULL)");
    // The money format is shared by the whole process and the bootstrap replaces it, so it is put
    // back at the end; otherwise later tests would run with three digits.
    const auto restore = core::MoneyFormat::current();

    awaitTask(device.bootstrap());

    EXPECT_EQ(server.requestsTo("device/bootstrap").back().header("X-Activation-Epoch"), "1");
    EXPECT_EQ(storedJson("register"), business().registerInfo);
    EXPECT_EQ(storedJson("support"), (Json{{"off", true}}));
    // The value is kept as JSON text, so the number 12.0 keeps its fraction when written.
    EXPECT_EQ(storedText("offline_limit_hours"), "12.0");
    EXPECT_EQ(storedText("staff_version"), "1");
    EXPECT_EQ(storedText("rv.pharmacy"), std::nullopt);
    EXPECT_EQ(text("SELECT discount_limit_percent FROM staff_members WHERE id = 'u1'"),
              "0.0000001");
    // An unchanged PIN keeps its verifier and lock-out; a changed one loses the verifier only.
    EXPECT_EQ(text("SELECT pin_verifier || failed_pins || locked_until FROM staff_members "
                   "WHERE id = 'u1'"),
              "kept399");
    // failed_pins is still 1: a new PIN drops the old verifier and its version but does not clear
    // the failed attempts.
    EXPECT_EQ(number("SELECT count(*) FROM staff_members WHERE id = 'u2' AND pin_verifier IS "
                     "NULL AND pin_verifier_version IS NULL AND failed_pins = 1"),
              1);
    // Three rows were there before and two remain, so the member the server no longer lists was
    // deleted.
    EXPECT_EQ(number("SELECT count(*) FROM staff_members"), 2);
    EXPECT_EQ(awaitTask(clock.now()),
              app::DateTime(std::chrono::milliseconds(business().serverTimeMs)));
    EXPECT_EQ(core::MoneyFormat::current().digits, 3);
    core::MoneyFormat::replaceCurrent(restore);
}

TEST_F(DeviceTest, BootstrapWithoutSupportOrPharmacyTurnsBothOff)
{
    setUpTill();
    // Plants the three keys as if pharmacy had been on, so that their absence later shows they
    // were removed and not merely never written.
    write([](app::SqliteConnection& c) {
        for (const char* key : {"rv.pharmacy", "rv.catalog", "rv.denylist"})
            app::DeviceValueAccess::setJson(c, key, Json{{"enabled", true}});
    });
    // This answer leaves out support, pharmacy, the register and the offline limit, yet has the
    // parts a bootstrap cannot do without, so it must be accepted.
    server.on("GET", "device/bootstrap", [this](const RecordedRequest&) {
        return FakeAnswer::json(200,
                                {{"data",
                                  {{"activation", *business().activation},
                                   {"staff", {{"version", "2"}, {"staff", Json::array()}}},
                                   {"number_blocks", Json::array()},
                                   {"server_time", {{"unix_ms", 1}}}}}});
    });
    awaitTask(device.bootstrap());
    EXPECT_EQ(storedJson("support"), (Json{{"off", true}}));
    for (const char* key : {"rv.pharmacy", "rv.catalog", "rv.denylist"})
        EXPECT_EQ(storedText(key), std::nullopt) << key;
    // A missing register or limit is stored as the JSON text null, so the key is still there. This
    // differs from the pharmacy keys above, which are gone and read as nullopt.
    EXPECT_EQ(storedText("register"), "null");
    EXPECT_EQ(storedText("offline_limit_hours"), "null");
}

TEST_F(DeviceTest, AnUnreadableCurrencyKeepsTheLastGoodOneAndTheBootstrapGoesOn)
{
    const auto restore = core::MoneyFormat::current();
    // This currency is taken in by setUpTill() and is the last good one that each unreadable
    // currency below must leave in place.
    business().currency = {{"code", "JOD"}, {"digits", 3}};
    setUpTill();
    // Digits given as text, a code given as a number, and a value that is no object. The second
    // member of each pair is the compact JSON expected in the log line.
    const std::vector<std::pair<Json, const char*>> unreadable = {
        {Json{{"code", "KWD"}, {"digits", "three"}}, R"({"code":"KWD","digits":"three"})"},
        {Json{{"code", 414}, {"digits", 3}}, R"({"code":414,"digits":3})"},
        {Json("KWD"), R"("KWD")"},
    };
    for (const auto& [currency, logged] : unreadable) {
        SCOPED_TRACE(logged);
        // Cleared in each round so that the size check below counts the lines of this bootstrap
        // alone.
        logLines.clear();
        business().currency = currency;
        business().staff = Json::array({staffMember("u7", 1)});

        awaitTask(device.bootstrap());

        EXPECT_EQ(storedJson("currency"), (Json{{"code", "JOD"}, {"digits", 3}}));
        EXPECT_EQ(core::MoneyFormat::current().digits, 3);
        EXPECT_EQ(text("SELECT id FROM staff_members"), "u7"); // the rest was stored
        // An assertion, because the next check reads logLines[0]. Only the start of that line is
        // compared; the reason after the colon is left open.
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_THAT(
            logLines[0],
            ::testing::StartsWith(
                std::string("sync: kept the last good currency; the bootstrap's currency ") +
                logged + " is unreadable: "));
    }
    core::MoneyFormat::replaceCurrent(restore);
}

TEST_F(DeviceTest, AMalformedBootstrapIsRolledBackWhole)
{
    business().staff = Json::array({staffMember("u1", 1)});
    setUpTill();
    // Remembered before any fault, since a bootstrap that is rolled back must leave the clock's
    // anchor alone as well as the tables.
    const auto anchored = awaitTask(clock.now());
    // Each entry damages one part of a document that is otherwise complete, so a failure can be
    // traced to that part.
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> faults = {
        {"staff member without a name",
         [](Json& d) {
             Json member = staffMember("u9", 1);
             member.erase("name");
             d["staff"]["staff"] = Json::array({member});
         }},
        {"no number blocks", [](Json& d) { d.erase("number_blocks"); }},
        {"block end beyond 64 bits",
         [](Json& d) {
             d["number_blocks"] = Json::array({{{"id", "b"},
                                                {"register_activation_id", "act-1"},
                                                {"epoch", 1},
                                                {"series", "receipt"},
                                                {"number_prefix", "R"},
                                                {"start_value", 1},
                                                {"end_value", 1e30}}});
         }},
        {"no server time", [](Json& d) { d.erase("server_time"); }},
        {"activation not an object", [](Json& d) { d["activation"] = "act-1"; }},
    };
    for (const auto& [name, spoil] : faults) {
        SCOPED_TRACE(name);
        // spoil is copied into the handler by name, as it comes from a structured binding; the
        // rest is captured by reference.
        server.on("GET", "device/bootstrap", [&, spoil = spoil](const RecordedRequest&) {
            // The server's time moves on by a second with each request. If a failed bootstrap
            // still anchored the clock, it would no longer equal the remembered time.
            business().serverTimeMs += 1000;
            // The good parts differ from what is stored: version 9 instead of 1, no staff instead
            // of one member, and a renamed device. Any part that slipped through would show in the
            // checks below.
            Json document = {{"activation", *business().activation},
                             {"staff", {{"version", "9"}, {"staff", Json::array()}}},
                             {"device", {{"name", "Renamed"}}},
                             {"number_blocks", Json::array()},
                             {"server_time", {{"unix_ms", business().serverTimeMs}}}};
            spoil(document);
            return FakeAnswer::json(200, {{"data", document}});
        });
        EXPECT_THROW(awaitTask(device.bootstrap()), core::TypeError);
        EXPECT_EQ(storedText("staff_version"), "1");
        EXPECT_EQ(storedJson("device"), business().device);
        EXPECT_EQ(number("SELECT count(*) FROM staff_members"), 1);
        EXPECT_EQ(awaitTask(clock.now()), anchored);
    }
}

TEST_F(DeviceTest, NumberBlocksAreAskedForBelowTwentyAndNeverMoveBack)
{
    // Without an activation nothing is asked, and no server is needed.
    awaitTask(device.ensureNumberBlocks());
    EXPECT_TRUE(server.requests().isEmpty());

    setUpTill();
    // receipt: 19 left; return: exactly 20; zreport: exhausted past its end (counts 0, not
    // negative) plus 20; quotation: a block of another activation does not count.
    exec("INSERT INTO number_blocks VALUES "
         "('r', 'act-1', 1, 'receipt', 'R', 1, 100, 82), "
         "('t', 'act-1', 1, 'return', 'T', 1, 100, 81), "
         "('z1', 'act-1', 1, 'zreport', 'Z', 1, 10, 50), "
         "('z2', 'act-1', 1, 'zreport', 'Z', 11, 30, 11), "
         "('q', 'act-0', 1, 'quotation', 'Q', 1, 1000, 1)");
    // Setting up the till may already have asked for blocks, so only requests after this point are
    // looked at.
    const auto before = server.requestsTo("device/number-blocks").size();
    // What is left is end minus next plus one: 100 - 82 + 1 = 19 for receipt, so it is asked for,
    // and 100 - 81 + 1 = 20 for return, which is enough. z1 gives 10 - 50 + 1 = -39 and counts as
    // 0, so z2's 20 suffice; adding the negative number would make zreport ask too.
    awaitTask(device.ensureNumberBlocks());
    std::vector<std::string> asked;
    for (const auto& request : server.requestsTo("device/number-blocks").mid(before)) {
        asked.push_back(request.jsonBody()["series"]);
        EXPECT_EQ(request.header("X-Activation-Epoch"), "1");
    }
    EXPECT_THAT(asked, ::testing::ElementsAre("receipt", "quotation"));
    EXPECT_EQ(number("SELECT count(*) FROM number_blocks"), 6);

    // The server sends a block again after numbers were taken from it: they stay taken.
    exec("UPDATE number_blocks SET next_value = start_value + 7");
    awaitTask(device.bootstrap());
    // Each block was set to seven numbers past its start, so a block put back to its start by the
    // bootstrap would be counted here, and its numbers could be given out twice.
    EXPECT_EQ(number("SELECT count(*) FROM number_blocks WHERE next_value <> start_value + 7"), 0);
}

} // namespace
} // namespace pos::test
