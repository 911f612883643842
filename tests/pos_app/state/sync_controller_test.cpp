// The sync loop against the fake server on loopback, with clocks and timers moved by hand.
#include "pos_app/state/sync_controller.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::ApiErrorKind;
using app::ApiException;
using app::DeviceKeys;
using app::DeviceStage;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

class SyncControllerTest : public StateTest {
protected:
    // Fires the run timer when it falls due and waits for the run it starts to end.
    void timerRun()
    {
        const auto wait = timers.nextOneShot();
        ASSERT_TRUE(wait);
        const auto before = server.requests().size();
        timers.advance(*wait);
        processEventsUntil([&] { return !status().syncing && server.requests().size() > before; });
        processEventsUntil([&] { return !status().syncing; });
    }
    milliseconds untilNextAttempt()
    {
        return status().nextAttempt.value() - app::DateTime(milliseconds(clocks.wallMs));
    }
    std::size_t requestsTo(const char* path) { return server.requestsTo(path).size(); }
};

TEST_F(SyncControllerTest, FullRunPushesPullsAndClearsTheClockSuspicion)
{
    pair();
    enqueue(2);
    awaitTask(
        app::DeviceValueAccess::setValue(db(), std::string(DeviceKeys::clockSuspect), "backwards"));
    status(); // the controller starts with its first reader
    EXPECT_EQ(timers.nextOneShot(), 60s);
    syncNow();

    ASSERT_EQ(business().pushedBatches.size(), 1u);
    EXPECT_EQ(business().pushedBatches[0]["records"].size(), 2u);
    for (const char* path :
         {"device/bootstrap", "device/number-blocks", "device/pull/products",
          "device/pull/held_sales", "device/pull/sales", "device/pull/quotations"})
        EXPECT_GE(requestsTo(path), 1u) << path;
    // Pushed before anything is pulled.
    const auto firstIndex = [&](const char* path) {
        const auto& all = server.requests();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].path.endsWith(QLatin1String(path)))
                return i;
        return qsizetype(-1);
    };
    EXPECT_LT(firstIndex("device/sync/push"), firstIndex("device/bootstrap"));
    EXPECT_FALSE(deviceText(DeviceKeys::clockSuspect));
    EXPECT_TRUE(deviceText(DeviceKeys::lastSync));
    EXPECT_EQ(status().pending, 0);
    EXPECT_TRUE(status().lastSync);
    EXPECT_FALSE(status().offline);
    EXPECT_FALSE(status().syncing);
    EXPECT_FALSE(status().nextAttempt);
    EXPECT_TRUE(status().till);
    EXPECT_EQ(timers.nextOneShot(), 60s);
}

// A record whose payload cannot be read waits for a person, as a held one does: it is not
// among the records still to send.
TEST_F(SyncControllerTest, ARecordSetAsideAsUnreadableCountsAsHeld)
{
    pair();
    enqueue(2);
    exec("UPDATE outbox SET payload = '{\"sale_id\":' WHERE record_id = 'r1'");
    syncNow();
    ASSERT_EQ(business().pushedBatches.size(), 1u);
    EXPECT_EQ(business().pushedBatches[0]["records"].size(), 1u);
    EXPECT_EQ(status().pending, 0);
    EXPECT_EQ(status().held, 1);
}

// "Sync now" after a sale made while a long pull runs: the sale goes in this run, before the
// next pull step, not a whole rhythm later.
TEST_F(SyncControllerTest, ARecordMadeWhileTheRunPullsIsPushedInTheSameRun)
{
    pair();
    enqueue(1);
    server.fault(FakeAnswer::json(200, {{"data", {{"rows", Json::array()}}}}).held(),
                 "device/pull/held_sales", 1);
    auto run = sync().syncNow();
    processEventsUntil([&] { return requestsTo("device/pull/held_sales") == 1; });
    ASSERT_EQ(business().pushedBatches.size(), 1u);

    enqueue(1);
    awaitTask(sync().syncNow()); // returns at once: the run goes on
    EXPECT_EQ(business().pushedBatches.size(), 1u);
    server.releaseHeld();
    awaitTask(std::move(run));

    ASSERT_EQ(business().pushedBatches.size(), 2u);
    EXPECT_EQ(business().pushedBatches[1]["records"][0]["id"], "r2");
    EXPECT_EQ(status().pending, 0);
    QStringList order;
    for (const auto& request : server.requests())
        order.append(request.path.section(QLatin1Char('/'), -2));
    EXPECT_LT(order.lastIndexOf(QStringLiteral("sync/push")),
              order.indexOf(QStringLiteral("pull/sales")));
}

TEST_F(SyncControllerTest, BackOffAfterFailedRunsOnTheMonotonicClock)
{
    pair(); // no records: each run's one request is the bootstrap, which fails
    server.fault(FakeAnswer::error(500, "server_error"), "device/bootstrap");
    syncNow();
    EXPECT_TRUE(status().offline);
    EXPECT_EQ(untilNextAttempt(), 2'500ms);
    EXPECT_EQ(timers.nextOneShot(), 2'500ms);

    timerRun();
    EXPECT_EQ(untilNextAttempt(), 5'000ms);
    EXPECT_EQ(timers.nextOneShot(), 5'000ms);
    timerRun();
    EXPECT_EQ(untilNextAttempt(), 10'000ms);
    EXPECT_EQ(requestsTo("device/bootstrap"), 3u);
    EXPECT_EQ(requestsTo("device/number-blocks"), 0u);

    // A sale's call during back-off: no run, the timer stays where it is.
    timers.advance(1'000ms);
    syncNow();
    EXPECT_EQ(requestsTo("device/bootstrap"), 3u);
    EXPECT_EQ(timers.nextOneShot(), 9'000ms);

    // A timer firing early re-arms for the moment itself, so the loop never stalls.
    ASSERT_TRUE(timers.fireNextEarly());
    EXPECT_EQ(requestsTo("device/bootstrap"), 3u);
    EXPECT_EQ(timers.nextOneShot(), 9'000ms);

    // Setting the wall clock back an hour neither holds the run off nor moves it.
    clocks.wallMs -= 3'600'000;
    timerRun();
    EXPECT_EQ(requestsTo("device/bootstrap"), 4u);
    EXPECT_EQ(untilNextAttempt(), 20'000ms); // jitter 0 of the 4th step, 20-40 s

    // A manual sync runs at once; a clean end returns to the 60-second rhythm.
    server.clearFaults();
    syncNow(true);
    EXPECT_EQ(requestsTo("device/bootstrap"), 5u);
    EXPECT_FALSE(status().nextAttempt);
    EXPECT_FALSE(status().offline);
    EXPECT_EQ(timers.nextOneShot(), 60s);
}

TEST_F(SyncControllerTest, FailureKindDecidesOffline)
{
    pair();
    enqueue(1);
    server.fault(FakeAnswer::error(409, "conflict"), "device/sync/push");
    syncNow();
    EXPECT_FALSE(status().offline);
    EXPECT_TRUE(status().nextAttempt);
}

TEST_F(SyncControllerTest, RegisterInactiveOnThePushBlocksFailsAndPullsNothing)
{
    pair();
    enqueue(1);
    EXPECT_EQ(stage(), DeviceStage::ready);
    server.fault(FakeAnswer::error(409, "register_inactive"), "device/sync/push");
    syncNow();
    EXPECT_EQ(deviceJson(DeviceKeys::blocked),
              (nlohmann::ordered_json{{"code", "register_inactive"}}));
    EXPECT_TRUE(status().nextAttempt); // a failed end
    EXPECT_EQ(requestsTo("device/bootstrap"), 0u);
    EXPECT_EQ(stage(), DeviceStage::blocked);

    // A blocked till only pushes, still to the ordinary endpoint.
    server.clearFaults();
    enqueue(1);
    syncNow(true);
    EXPECT_EQ(requestsTo("device/sync/push"), 2u);
    EXPECT_EQ(requestsTo("device/bootstrap"), 0u);
    EXPECT_FALSE(status().nextAttempt);
}

TEST_F(SyncControllerTest, DeviceInactiveOnTheBootstrapBlocksWithACleanEnd)
{
    pair();
    server.fault(FakeAnswer::error(409, "device_inactive"), "device/bootstrap");
    syncNow();
    EXPECT_EQ(deviceJson(DeviceKeys::blocked),
              (nlohmann::ordered_json{{"code", "device_inactive"}}));
    EXPECT_FALSE(status().nextAttempt);
    EXPECT_EQ(requestsTo("device/number-blocks"), 0u);
    EXPECT_EQ(timers.nextOneShot(), 60s);
}

TEST_F(SyncControllerTest, ForbiddenPushGoesToRecoveryInTheSameRun)
{
    pair();
    enqueue(2);
    server.fault(FakeAnswer::error(403, "forbidden"), "device/sync/push", 1);
    syncNow();
    EXPECT_EQ(deviceJson(DeviceKeys::blocked),
              (nlohmann::ordered_json{{"code", "device_revoked"}}));
    ASSERT_EQ(business().recoveryBatches.size(), 1u);
    EXPECT_EQ(business().recoveryBatches[0]["records"].size(), 2u);
    EXPECT_FALSE(status().nextAttempt); // the recovery push succeeded: a clean end
    EXPECT_EQ(requestsTo("device/bootstrap"), 0u);

    // Every later push of a revoked till goes to recovery.
    enqueue(1);
    syncNow(true);
    EXPECT_EQ(business().recoveryBatches.size(), 2u);
    EXPECT_EQ(requestsTo("device/sync/push"), 1u);
}

// A list the run read only in part is told in the status until a run reads every list whole.
TEST_F(SyncControllerTest, AListReadInPartIsToldUntilARunReadsItWhole)
{
    pair();
    for (const char* list : {"device/pull/held_sales", "device/pull/quotations"}) {
        SCOPED_TRACE(list);
        server.fault(
            FakeAnswer::json(200, {{"data", {{"rows", Json::array()}, {"next_page", "same"}}}}),
            list);
        syncNow();
        EXPECT_TRUE(status().listCut);
        EXPECT_TRUE(status().lastSync);
        server.clearFaults();
        syncNow();
        EXPECT_FALSE(status().listCut);
    }
}

TEST_F(SyncControllerTest, PharmacyFailureIsIgnored)
{
    pair();
    business().pharmacyEnabled = true;
    server.fault(FakeAnswer::error(500, "server_error"), "rv/device/pharmacy");
    syncNow();
    EXPECT_GE(requestsTo("device/pull/held_sales"), 1u);
    EXPECT_GE(requestsTo("device/pull/quotations"), 1u);
    EXPECT_TRUE(status().lastSync);
    EXPECT_FALSE(status().nextAttempt);
}

TEST_F(SyncControllerTest, WithoutAddressTokenOrActivationARunEndsCleanWithoutRequests)
{
    struct Case {
        const char* name;
        std::function<void()> setUp; // each on top of the one before
    };
    const std::vector<Case> cases = {
        {"no address", [&] { awaitTask(tokens.write("device-token")); }},
        {"no activation", [&] { pair(false); }},
        {"no token",
         [&] {
             awaitTask(services().device().activate());
             awaitTask(tokens.remove());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const auto before = server.requests().size();
        syncNow();
        EXPECT_EQ(server.requests().size(), before);
        EXPECT_FALSE(status().nextAttempt);
        EXPECT_EQ(timers.nextOneShot(), 60s);
    }
}

TEST_F(SyncControllerTest, AnUnpairedTillHasNoTillStatusToCheck)
{
    status();
    EXPECT_NO_THROW(awaitTask(sync().checkTill()));
    EXPECT_FALSE(status().till);

    pair();
    awaitTask(sync().checkTill());
    EXPECT_TRUE(status().till);
}

TEST(BlockFor, CodeFirstThenKind)
{
    const auto error = [](ApiErrorKind kind, std::optional<std::string> code) {
        return ApiException(kind, "POST", "device/sync/push", std::nullopt, std::move(code));
    };
    const std::vector<std::tuple<ApiException, std::optional<std::string>>> cases = {
        {error(ApiErrorKind::conflict, "device_revoked"), "device_revoked"},
        {error(ApiErrorKind::conflict, "register_in_use"), "register_in_use"},
        {error(ApiErrorKind::notFound, "activation_epoch_mismatch"), "activation_epoch_mismatch"},
        {error(ApiErrorKind::forbidden, std::nullopt), "device_revoked"},
        {error(ApiErrorKind::forbidden, "role_not_allowed"), "device_revoked"},
        {error(ApiErrorKind::unauthenticated, std::nullopt), "unauthenticated"},
        {error(ApiErrorKind::network, std::nullopt), std::nullopt},
        {error(ApiErrorKind::conflict, "stale"), std::nullopt},
    };
    for (const auto& [exception, expected] : cases) {
        SCOPED_TRACE(exception.what());
        EXPECT_EQ(app::blockFor(exception), expected);
    }
}

} // namespace
} // namespace pos::test
