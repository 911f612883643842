#include "pos_app/pos/till_status.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/errors.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>

namespace pos::app {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr std::int64_t serverMs = 1'790'000'000'000;

DateTime at(std::int64_t ms)
{
    return DateTime(milliseconds(ms));
}

class TrustedClockTest : public test::DatabaseTest {
protected:
    std::unique_ptr<TrustedClock> makeClock()
    {
        return std::make_unique<TrustedClock>(db(), clocks.wall(), clocks.stopwatch());
    }
    // A restart: the database is opened again and a new clock (with a new stopwatch) is made.
    void restart()
    {
        clock.reset();
        reopen();
        clock = makeClock();
    }
    void anchor(std::int64_t ms) { test::awaitTask(clock->anchor(ms)); }
    std::optional<DateTime> now() { return test::awaitTask(clock->now()); }
    std::optional<milliseconds> offline() { return test::awaitTask(clock->offlineFor()); }
    std::optional<ClockChange> checkpoint() { return test::awaitTask(clock->checkpoint()); }

    test::FakeClocks clocks;
    std::unique_ptr<TrustedClock> clock = makeClock();
};

TEST_F(TrustedClockTest, NeverAnchoredGivesNothingAndStoresNothing)
{
    clocks.pass(10h);
    EXPECT_EQ(now(), std::nullopt);
    EXPECT_EQ(offline(), std::nullopt);
    EXPECT_EQ(checkpoint(), std::nullopt);
    EXPECT_EQ(storedText("offline_clock"), std::nullopt);
    EXPECT_FALSE(test::awaitTask(TillStatus::of(db(), *clock)).overLimit());
}

TEST_F(TrustedClockTest, AnchoredTimeRunsWithTheStopwatchNotTheWallClock)
{
    anchor(serverMs);
    EXPECT_EQ(storedJson("time_anchor"),
              (Json{{"server_ms", serverMs}, {"device_ms", clocks.wallMs}}));
    EXPECT_EQ(storedJson("offline_clock"), (Json{{"elapsed_ms", 0}, {"wall_ms", clocks.wallMs}}));
    EXPECT_EQ(offline(), 0ms);

    clocks.pass(1500ms);
    clocks.wallMs -= 3'600'000; // somebody sets the device clock back an hour
    EXPECT_EQ(now(), at(serverMs + 1500));
    EXPECT_EQ(offline(), 1500ms);
    EXPECT_EQ(clock->deviceNow(), at(clocks.wallMs));
}

TEST_F(TrustedClockTest, CheckpointComparesWallClockWithStopwatch)
{
    const struct {
        std::int64_t wallDrift;
        std::optional<std::string_view> kind;
    } cases[] = {
        {300'000, std::nullopt},
        {300'001, ClockChange::forwardJump},
        {-300'000, std::nullopt},
        {-300'001, ClockChange::backwards},
    };
    anchor(serverMs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallDrift);
        clocks.pass(30s);
        const std::int64_t before = clocks.wallMs;
        clocks.wallMs += c.wallDrift;
        const auto change = checkpoint();
        ASSERT_EQ(change.has_value(), c.kind.has_value());
        if (change) {
            EXPECT_EQ(change->kind, *c.kind);
            EXPECT_EQ(change->deviceTimeBefore, at(before - 30'000));
            EXPECT_EQ(change->deviceTimeAfter, at(clocks.wallMs));
        }
        EXPECT_EQ(checkpoint(), std::nullopt); // reported once
    }
}

TEST_F(TrustedClockTest, ClockSetBackTenMinutesBetweenCheckpoints)
{
    anchor(serverMs);
    clocks.pass(30s);
    checkpoint();
    clocks.pass(30s);
    clocks.wallMs -= 600'000;
    const auto change = checkpoint();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, ClockChange::backwards);
    EXPECT_EQ(change->changeSeconds(), -570);
    EXPECT_EQ(now(), at(serverMs + 60'000));
    EXPECT_EQ(storedJson("offline_clock"),
              (Json{{"elapsed_ms", 60'000}, {"wall_ms", clocks.wallMs}}));
}

TEST_F(TrustedClockTest, OfflineTimeIsCarriedAcrossARestart)
{
    anchor(serverMs);
    clocks.pass(5min);
    checkpoint();
    clocks.pass(1min); // not stored, but the wall-clock gap at the restart covers it
    restart();
    clocks.wallMs += 2 * 3'600'000; // closed for two hours; the new stopwatch starts from here
    const milliseconds expected = 5min + 1min + 2h;
    EXPECT_EQ(offline(), expected);
    EXPECT_EQ(now(), at(serverMs) + expected);
    EXPECT_EQ(checkpoint(), std::nullopt);
}

TEST_F(TrustedClockTest, ClockSetBackWhileClosedIsFoundAtLoad)
{
    anchor(serverMs);
    clocks.pass(10min);
    checkpoint();
    const std::int64_t storedWall = clocks.wallMs;
    restart();
    clocks.wallMs -= 301'000;
    EXPECT_EQ(offline(), 10min); // the negative gap adds nothing
    clocks.pass(5s);
    const auto change = checkpoint();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, ClockChange::backwards);
    EXPECT_EQ(change->deviceTimeBefore, at(storedWall));
    EXPECT_EQ(change->deviceTimeAfter, at(storedWall - 301'000));
    EXPECT_EQ(checkpoint(), std::nullopt);
}

TEST_F(TrustedClockTest, ServerTimeOutsideThePlausibleRangeIsRefused)
{
    constexpr std::int64_t endOf9999 = 253'402'300'799'999;
    for (const std::int64_t refused :
         {std::int64_t{-1}, endOf9999 + 1, INT64_MAX - 1'000, INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(anchor(refused), core::ArgumentError);
        EXPECT_EQ(storedText("time_anchor"), std::nullopt);
        EXPECT_EQ(now(), std::nullopt);
    }
    anchor(endOf9999);
    clocks.pass(1s);
    EXPECT_EQ(now(), at(endOf9999 + 1'000));
}

// Values stored by an earlier version or damaged on disk: a time outside the plausible range
// counts as absent, and no sum wraps round.
TEST_F(TrustedClockTest, StoredTimesOutsideThePlausibleRangeCountAsAbsent)
{
    const auto store = [this](std::string_view key, Json value) {
        write([&](SqliteConnection& c) { pos::test::storeDeviceJson(c, key, value); });
    };
    store("time_anchor", {{"server_ms", serverMs}, {"device_ms", clocks.wallMs}});
    store("offline_clock", {{"elapsed_ms", INT64_MAX}, {"wall_ms", clocks.wallMs - 60'000}});
    restart();
    EXPECT_EQ(offline(), 60s);

    store("time_anchor", {{"server_ms", serverMs}, {"device_ms", clocks.wallMs - 30'000}});
    store("offline_clock", {{"elapsed_ms", 0}, {"wall_ms", INT64_MIN}});
    restart();
    EXPECT_EQ(offline(), 30s); // the anchor's device time stands in for the wall time

    store("time_anchor", {{"server_ms", INT64_MAX}, {"device_ms", clocks.wallMs}});
    restart();
    EXPECT_THROW(now(), std::runtime_error);

    // A wall clock set back as far as it reads (a microsecond clock stops short of the 64-bit
    // limit in milliseconds) is a clock set back: no sum wraps round, no offline time is added.
    store("time_anchor", {{"server_ms", serverMs}, {"device_ms", clocks.wallMs}});
    store("offline_clock", {{"elapsed_ms", 0}, {"wall_ms", clocks.wallMs}});
    clocks.wallMs = INT64_MIN / 1000;
    restart();
    EXPECT_EQ(offline(), 0ms);
}

// The anchor is stored by the transaction of the pull page that carried the server time; the
// clock follows only what that transaction commits.
TEST_F(TrustedClockTest, AnchorMovesTheClockOnlyWhenItsTransactionCommits)
{
    anchor(serverMs);
    clocks.pass(3h);
    checkpoint();
    const auto storedAnchor = storedJson("time_anchor");
    const auto storedOffline = storedJson("offline_clock");

    EXPECT_THROW(write([this](Transaction& tx) {
                     clock->anchor(tx, serverMs + 99'000'000);
                     throw std::runtime_error("a bad row on the page");
                 }),
                 std::runtime_error);
    EXPECT_EQ(now(), at(serverMs + 3 * 3'600'000));
    EXPECT_EQ(offline(), 3h);
    EXPECT_EQ(storedJson("time_anchor"), storedAnchor);
    EXPECT_EQ(storedJson("offline_clock"), storedOffline);

    write([this](Transaction& tx) { clock->anchor(tx, serverMs + 99'000'000); });
    EXPECT_EQ(offline(), 0ms);
    EXPECT_EQ(now(), at(serverMs + 99'000'000));
    EXPECT_EQ(storedJson("offline_clock"), (Json{{"elapsed_ms", 0}, {"wall_ms", clocks.wallMs}}));
    restart();
    EXPECT_EQ(offline(), 0ms); // what was stored with the anchor already held the reset
}

// A checkpoint computes the offline time it stores before its write reaches the worker; an
// anchor that commits in between must not be overwritten with the old offline time.
TEST_F(TrustedClockTest, CheckpointDoesNotOverwriteANewerAnchor)
{
    anchor(serverMs);
    clocks.pass(3h);
    auto checkpointing = clock->checkpoint(); // reads the anchor, then persists
    auto anchoring =
        db().transaction([this](Transaction& tx) { clock->anchor(tx, serverMs + 99'000'000); });
    test::awaitTask(std::move(checkpointing));
    test::awaitTask(std::move(anchoring));
    EXPECT_EQ(storedJson("offline_clock")["elapsed_ms"], 0);
    restart();
    EXPECT_EQ(offline(), 0ms);
}

// The second checkpoint starts while the first is still storing what it found: the change is
// reported once, not once by each.
TEST_F(TrustedClockTest, TwoCheckpointsAtOnceReportAChangeOnce)
{
    anchor(serverMs);
    clocks.wallMs -= 600'000;
    auto first = clock->checkpoint();
    auto second = clock->checkpoint();
    const auto firstChange = test::awaitTask(std::move(first));
    const auto secondChange = test::awaitTask(std::move(second));
    EXPECT_EQ(int(firstChange.has_value()) + int(secondChange.has_value()), 1);
    EXPECT_EQ(checkpoint(), std::nullopt);
}

} // namespace
} // namespace pos::app
