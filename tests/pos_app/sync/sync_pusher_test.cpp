// The outbox pusher against the fake server on loopback, and the retry delays.
#include "pos_app/api/api_client.h"
#include "pos_app/sync/sync_pusher.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>

#include <QNetworkAccessManager>

#include <cstdio>
#include <set>

namespace pos::test {
namespace {

using app::Backoff;
using app::PushOutcome;
using std::chrono::milliseconds;
using test::awaitTask;

// The function given to Backoff picks the jitter between 0 and the largest value it is handed.
// Picking 0 gives half of the full delay and picking the largest gives all of it, so the two fixed
// pickers show both ends of the range.
TEST(Backoff, DoublesFromFiveSecondsToFiveMinutesWithJitterInTheUpperHalf)
{
    const Backoff least([](std::int64_t) { return 0; });
    const Backoff most([](std::int64_t largest) { return largest; });
    // The full delay is 5 s doubled for each attempt after the first: attempt 2 gives 10 s,
    // attempt 6 gives 160 s, and attempt 7 would give 320 s but stops at 300 s. Attempts below 1
    // count as the first, and huge ones must reach the cap without overflowing.
    const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> cases = {
        {-5, 2'500, 5'000},     {0, 2'500, 5'000},        {1, 2'500, 5'000},
        {2, 5'000, 10'000},     {6, 80'000, 160'000},     {7, 150'000, 300'000},
        {31, 150'000, 300'000}, {1000, 150'000, 300'000}, {INT64_MAX, 150'000, 300'000},
    };
    for (const auto& [attempt, low, high] : cases) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(least.after(attempt), milliseconds(low));
        EXPECT_EQ(most.after(attempt), milliseconds(high));
    }
    // Without a picker the jitter is Backoff's own, so only the range can be checked: attempt 3
    // has a full delay of 20 s and a lower end of 10 s.
    const Backoff system;
    for (int i = 0; i < 50; ++i) {
        const auto delay = system.after(3);
        EXPECT_GE(delay, milliseconds(10'000));
        EXPECT_LE(delay, milliseconds(20'000));
    }
}

class PusherTest : public test::DatabaseTest {
protected:
    // Records "r0001" onwards, in seq order.
    void enqueue(int count, const std::string& type = "sale.completed",
                 const std::string& state = "pending",
                 std::optional<std::int64_t> dueAtSeconds = {})
    {
        // The approver is not among the columns, so it stays null. The four placeholders are the
        // id, the type, the state and the retry time.
        write([&](app::SqliteConnection& c) {
            auto insert =
                c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                          "device_time, staff_id, payload, state, next_attempt_at) VALUES "
                          "(?, ?, 'act-1', 3, 1772359200, 1772359201, 'u1', "
                          "'{\"total\":1050,\"quantity\":\"1.500\"}', ?, ?)");
            for (int i = 0; i < count; ++i) {
                char id[16];
                // The zero padding makes text order equal to number order, which the sorting check
                // on 250 records relies on. The counter runs on between calls, so a second call
                // continues with the next id.
                std::snprintf(id, sizeof id, "r%04d", ++m_records);
                insert.bind(1, std::string(id)).bind(2, type).bind(3, state);
                if (dueAtSeconds)
                    insert.bind(4, *dueAtSeconds);
                else
                    insert.bindNull(4);
                insert.step();
                // SQLite takes no new bindings on a statement that has been stepped until it is
                // reset.
                insert.reset();
            }
        });
    }
    // Leaves the counter of enqueue alone, so records put in here do not shift the "r" ids around
    // them. The staff id stays null.
    void insertRecord(const std::string& id, const std::string& payload)
    {
        write([&](app::SqliteConnection& c) {
            c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                      "device_time, payload, state) VALUES (?, 'sale.completed', 'act-1', 3, "
                      "1772359200, 1772359201, ?, 'pending')")
                .bind(1, id)
                .bind(2, payload)
                .step();
        });
    }
    // One word per record in seq order: state, attempts, a colon and the last code, with "-" for
    // no code. A record accepted at its first sending reads "synced1:-". An empty outbox gives no
    // text at all, hence the fallback.
    std::string states()
    {
        return read([](app::SqliteConnection& c) {
                   return c.firstText("SELECT group_concat(state || attempts || ':' || "
                                      "ifnull(last_code, '-'), ' ') FROM "
                                      "(SELECT * FROM outbox ORDER BY seq)");
               })
            .value_or("");
    }
    std::int64_t count(const std::string& where)
    {
        return read([sql = "SELECT count(*) FROM outbox WHERE " + where](app::SqliteConnection& c) {
            return c.firstInt64(sql);
        });
    }
    // A failure the pusher handles comes back in the outcome's error, while one it throws passes
    // through to the test, so tests check the two in different ways.
    PushOutcome push()
    {
        return awaitTask(pusher.push(client, QStringLiteral("device/sync/push")));
    }
    std::vector<std::string> ids(const Json& batch)
    {
        std::vector<std::string> sent;
        for (const auto& record : batch["records"])
            sent.push_back(record["id"]);
        return sent;
    }
    std::int64_t nowSeconds() const { return clocks.wallMs / 1000; }

    // Members are initialised in the order they are declared: the client needs the server's
    // address and the network manager, the pusher needs the clocks, and the list of batches refers
    // to the server's own, so each stands after what it uses.
    FakeBusinessServer server;
    QNetworkAccessManager http;
    app::ApiClient client{server.address(), http,
                          [] { return std::optional<QString>(QStringLiteral("device-token")); }};
    test::FakeClocks clocks;
    // The jitter is pinned to its largest value and the clock is a fake one, so the first retry
    // falls exactly 5 s after the push and tests can compare times for equality.
    app::SyncPusher pusher{db(), clocks.wall(), Backoff([](std::int64_t most) { return most; })};
    std::vector<Json>& batches = server.business().pushedBatches;

private:
    int m_records = 0;
};

// A payload is read back through the bounded JSON reader, so a damaged one cannot overflow the
// stack when it is copied into the envelope; it can never be sent, and must not stop the rest.
TEST_F(PusherTest, ARecordWhosePayloadCannotBeReadIsSetAsideAndTheRestGo)
{
    // In order: cut short, nested 100,000 deep, empty, three valid values that are not objects, a
    // raw zero byte inside a string, and a second value after the first. The explicit length of 9
    // keeps the zero byte, which would otherwise end the text there.
    const std::vector<std::string> damaged = {
        "{\"sale_id\":",
        std::string(100'000, '[') + std::string(100'000, ']'),
        "",
        "[1]",
        "\"text\"",
        "null",
        std::string("{\"a\":\"\0\"}", 9),
        "{\"a\":1} {}",
    };
    enqueue(1);
    for (std::size_t i = 0; i < damaged.size(); ++i)
        insertRecord("bad" + std::to_string(i), damaged[i]);
    // A good record now stands on each side of the damaged ones, so stopping at the first bad one
    // would lose r0002.
    enqueue(1);
    EXPECT_FALSE(push().error);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_THAT(ids(batches[0]), ::testing::ElementsAre("r0001", "r0002"));
    EXPECT_EQ(count("state = 'synced'"), 2);
    // Attempts stay at 0 because the record was never sent, and there is no retry time because
    // waiting cannot mend it.
    EXPECT_EQ(count("state = 'failed' AND last_code = 'record_unreadable' AND attempts = 0 AND "
                    "next_attempt_at IS NULL"),
              static_cast<std::int64_t>(damaged.size()));

    // Set aside for good: neither the next push nor "send failed records now" sends them.
    awaitTask(pusher.dueNow());
    EXPECT_FALSE(push().error);
    EXPECT_EQ(server.requestsTo("device/sync/push").size(), 1);
}

// A column of another type, bytes that are no UTF-8, or a time past any date can never be
// sent either; each alone once stopped every push.
TEST_F(PusherTest, ARecordWhoseColumnsCannotBeReadIsSetAsideAndTheRestGo)
{
    // The byte 0xff occurs nowhere in UTF-8, 0xc3 needs a byte after it, and 0xc0 0xaf is an
    // overlong form of "/". The two extreme times are in seconds and would overflow if simply
    // multiplied into milliseconds.
    const std::vector<std::pair<const char*, app::SqlValue>> damaged = {
        {"record_id", std::string("r\xff")},
        {"staff_id", std::string("u\xc3")},
        {"type", std::string("sale.\xed\xa0\x80")}, // an encoded surrogate
        {"activation_id", std::string("\xc0\xaf")},
        {"occurred_at", std::string("yesterday")},
        {"epoch", std::string("three")},
        {"occurred_at", INT64_MAX},
        {"occurred_at", INT64_MIN},
        {"device_time", std::int64_t{253'402'300'800}}, // the first second of the year 10000
    };
    // Nine damaged records and one good one, which is therefore r0010 and the last in line.
    enqueue(static_cast<int>(damaged.size()) + 1);
    for (std::size_t i = 0; i < damaged.size(); ++i)
        write([&](app::SqliteConnection& c) {
            auto change = c.prepare(std::string("UPDATE outbox SET ") + damaged[i].first +
                                    " = ? WHERE seq = ?");
            // The row is found by its seq because the first case overwrites the record id itself.
            change.bindValue(1, damaged[i].second).bind(2, static_cast<std::int64_t>(i + 1));
            change.step();
        });
    EXPECT_FALSE(push().error);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_THAT(ids(batches[0]), ::testing::ElementsAre("r0010"));
    EXPECT_EQ(count("state = 'failed' AND last_code = 'record_unreadable'"),
              static_cast<std::int64_t>(damaged.size()));
    EXPECT_FALSE(push().error);
    EXPECT_EQ(server.requestsTo("device/sync/push").size(), 1);
}

TEST_F(PusherTest, SendsDueRecordsInBatchesOfAHundred)
{
    // An empty outbox must cost no request at all, not an empty batch.
    EXPECT_FALSE(push().error);
    EXPECT_TRUE(server.requests().isEmpty());

    enqueue(250);
    EXPECT_FALSE(push().error);
    ASSERT_EQ(batches.size(), 3u);
    std::set<std::string> batchIds;
    std::vector<std::string> sent;
    for (const Json& batch : batches) {
        batchIds.insert(batch["batch_id"].get<std::string>());
        for (const auto& id : ids(batch))
            sent.push_back(id);
    }
    EXPECT_EQ(ids(batches[0]).size(), 100u);
    EXPECT_EQ(ids(batches[2]).size(), 50u);
    EXPECT_EQ(batchIds.size(), 3u);
    // The ids of all three batches were joined in sending order, so this checks the order across
    // batches as well as inside each one.
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(count("state = 'synced' AND attempts = 1 AND next_attempt_at IS NULL"), 250);
    // No activation header of its own: each envelope carries its activation.
    EXPECT_FALSE(server.requestsTo("device/sync/push")[0].header("X-Activation-Epoch"));
}

TEST_F(PusherTest, AnEnvelopeCarriesTheRecordAsTheServerTakesIt)
{
    enqueue(1);
    push();
    // Comparing the text also fixes the order of the members and the form of each value: the
    // stored seconds become UTC times with milliseconds, the missing approver is sent as null
    // rather than left out, and the quantity stays the text "1.500".
    EXPECT_EQ(
        batches[0]["records"][0].dump(),
        R"({"id":"r0001","type":"sale.completed","activation_id":"act-1","epoch":3,)"
        R"("occurred_at":"2026-03-01T10:00:00.000Z","device_time":"2026-03-01T10:00:01.000Z",)"
        R"("staff_id":"u1","approver_id":null,"payload":{"total":1050,"quantity":"1.500"}})");
}

TEST_F(PusherTest, WithoutNetworkTheFirstBatchFailsAndWaitsForItsRetryTime)
{
    enqueue(150);
    server.fault(FakeAnswer::drop(), "device/sync/push");
    const PushOutcome outcome = push();
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), app::ApiErrorKind::network);
    // The first retry waits the full 5 s, and the column holds whole seconds, so the sum in
    // milliseconds is divided by 1000.
    const std::int64_t retryAt = (clocks.wallMs + 5'000) / 1000;
    EXPECT_EQ(count("state = 'failed' AND attempts = 1 AND last_code = 'network' AND "
                    "next_attempt_at = " +
                    std::to_string(retryAt)),
              100);
    EXPECT_EQ(count("state = 'pending' AND attempts = 0"), 50); // later batches not tried

    // Failed records wait for their time; the rest goes.
    server.clearFaults();
    // The clock has not moved, so the 100 failed records are not due yet and this push takes only
    // the 50 untouched ones, from r0101 on.
    EXPECT_FALSE(push().error);
    EXPECT_EQ(batches.size(), 1u);
    EXPECT_EQ(ids(batches[0]).front(), "r0101");
    awaitTask(pusher.dueNow());
    EXPECT_FALSE(push().error);
    EXPECT_EQ(count("state = 'synced'"), 150);
    // Only the first hundred were tried twice; the other 50 went through at their first attempt.
    EXPECT_EQ(count("state = 'synced' AND attempts = 2"), 100);
}

TEST_F(PusherTest, AShiftCloseWaitsBehindAnEarlierRetryButNotBehindAHeldRecord)
{
    // The sale is to be retried a minute from now. The close behind it has no wait of its own, yet
    // it must stay pending, or it would reach the server before the sale.
    enqueue(1, "sale.completed", "failed", nowSeconds() + 60);
    enqueue(1, "shift.closed");
    EXPECT_FALSE(push().error);
    EXPECT_TRUE(batches.empty());
    EXPECT_EQ(count("type = 'shift.closed' AND state = 'pending'"), 1);

    awaitTask(pusher.dueNow());
    push();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_THAT(ids(batches[0]), ::testing::ElementsAre("r0001", "r0002"));

    // Review and rejected are answers already given, with no retry to wait for. These two are
    // r0003 and r0004, so the close, r0005, goes alone.
    enqueue(1, "sale.completed", "review");
    enqueue(1, "sale.completed", "rejected");
    enqueue(1, "shift.closed");
    push();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_THAT(ids(batches[1]), ::testing::ElementsAre("r0005"));
}

TEST_F(PusherTest, EachRecordTakesItsOwnResult)
{
    enqueue(5);
    // Ids answered in upper case; the last record left out; a repeated id: the last counts.
    server.on("POST", "device/sync/push", [](const RecordedRequest& request) {
        // The status "later" is not one the pusher knows, so r0004 fails with the code it was
        // given. r0005 has no answer and fails without a code, and the id that names no record
        // changes nothing.
        const std::vector<std::pair<std::string, Json>> answers = {
            {"R0001", {{"status", "accepted"}, {"code", nullptr}}},
            {"R0002", {{"status", "review"}, {"code", "staff_suspended"}}},
            {"R0003", {{"status", "accepted"}, {"code", nullptr}}},
            {"R0003", {{"status", "rejected"}, {"code", "sale_voided"}}},
            {"R0004", {{"status", "later"}, {"code", "busy"}}},
            {"unknown", {{"status", "accepted"}, {"code", nullptr}}},
        };
        Json results = Json::array();
        for (const auto& [id, result] : answers) {
            Json entry = {{"id", id}};
            entry.update(result);
            results.push_back(entry);
        }
        (void)request;
        return FakeAnswer::json(200, {{"data", {{"results", results}}}});
    });
    EXPECT_FALSE(push().error);
    EXPECT_EQ(states(),
              "synced1:- review1:staff_suspended rejected1:sale_voided failed1:busy "
              "failed1:-");
    const std::string retryAt = std::to_string((clocks.wallMs + 5'000) / 1000);
    EXPECT_EQ(count("state = 'failed' AND next_attempt_at = " + retryAt), 2);

    // Held records are asked about again, keeping their count and code.
    write([](app::SqliteConnection& c) { c.exec("UPDATE outbox SET attempts = 3 WHERE seq = 2"); });
    // Only the review and rejected records go back to pending; the two failed ones keep their
    // state and their retry time.
    awaitTask(pusher.checkAgain());
    EXPECT_EQ(states(),
              "synced1:- pending3:staff_suspended pending1:sale_voided failed1:busy "
              "failed1:-");
    EXPECT_EQ(count("state = 'pending' AND next_attempt_at IS NOT NULL"), 0);
}

// Ids are folded in ASCII only: a letter that full case mapping turns into an id's letter (the
// Kelvin sign into "k", the dotted capital I into "i") names another record.
TEST_F(PusherTest, AResultIdMatchesItsRecordInAsciiCaseOnly)
{
    insertRecord("k1", "{}");
    insertRecord("i2", "{}");
    insertRecord("s3", "{}");
    insertRecord("ab4", "{}");
    server.on("POST", "device/sync/push", [](const RecordedRequest&) {
        Json results = Json::array();
        // The third id starts with the long s, whose upper case is a plain "S", so folding by full
        // upper case would match it to "s3". Only "AB4" differs from its record in ASCII case
        // alone.
        for (const char* id : {"\u212A1", "\u01302", "\u017F3", "AB4"})
            results.push_back({{"id", id}, {"status", "accepted"}, {"code", nullptr}});
        return FakeAnswer::json(200, {{"data", {{"results", results}}}});
    });
    EXPECT_FALSE(push().error);
    EXPECT_EQ(states(), "failed1:- failed1:- failed1:- synced1:-");
}

TEST_F(PusherTest, AnAnswerWithoutResultsLeavesTheBatchToBeSentAgain)
{
    enqueue(3);
    // Each answer has status 200 but an unusable body: no data, results that are a text, and an
    // entry whose id is a number. The fault holds for one request, so the push after the loop gets
    // the server's normal answer.
    for (const Json& answer : {Json{{"ok", true}}, Json{{"data", {{"results", "none"}}}},
                               Json{{"data", {{"results", {{{"id", 7}}}}}}}}) {
        SCOPED_TRACE(answer.dump());
        server.fault(FakeAnswer::json(200, answer), "device/sync/push", 1);
        EXPECT_THROW(push(), core::TypeError);
        // The records stay marked as being sent, with no attempt counted and no wait, and the next
        // push must pick them up from that state or they would be stuck.
        EXPECT_EQ(count("state = 'syncing' AND attempts = 0"), 3);
    }
    EXPECT_FALSE(push().error);
    EXPECT_EQ(count("state = 'synced'"), 3);
    ASSERT_EQ(server.requestsTo("device/sync/push").size(), 4);
    std::set<std::string> batchIds;
    for (const auto& request : server.requestsTo("device/sync/push")) {
        EXPECT_THAT(ids(request.jsonBody()), ::testing::ElementsAre("r0001", "r0002", "r0003"));
        batchIds.insert(request.jsonBody()["batch_id"].get<std::string>());
    }
    // The same three records go out four times, but each sending has a batch id of its own.
    EXPECT_EQ(batchIds.size(), 4u);
}

} // namespace
} // namespace pos::test
