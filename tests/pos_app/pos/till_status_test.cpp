/*
 * Checks the status a till derives from its stored device values and its clock: how long it has
 * been offline, against which limit, and whether it is suspect or blocked. Each test writes device
 * values, moves the fake clocks where time matters, and reads a fresh status. Offline time counts
 * from the last anchor, so a till without one has none.
 */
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

class TillStatusTest : public test::DatabaseTest {
protected:
    TillStatus status() { return test::awaitTask(TillStatus::of(db(), clock)); }
    // No text removes the key, which is a different case from storing the text "null".
    void store(std::string_view key, std::optional<std::string> text)
    {
        write([key, text](SqliteConnection& c) {
            if (text)
                pos::test::storeDeviceText(c, key, *text);
            else
                pos::test::removeDeviceValue(c, key);
        });
    }

    test::FakeClocks clocks;
    // Declared after the fake clocks because it is built from them, and members are initialised in
    // order of declaration.
    TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
};

TEST_F(TillStatusTest, OfflineLimit)
{
    const struct {
        std::optional<std::string> stored;
        std::chrono::milliseconds offline;
        std::chrono::hours limit;
        bool overLimit;
    } cases[] = {
        {std::nullopt, 71h, 72h, false}, {"null", 72h, 72h, true}, // exactly the limit is over it
        {"abc", 1h, 72h, false},         {"12.5", 1h, 72h, false}, {"24", 24h - 1ms, 24h, false},
        {"24", 24h, 24h, true},          {"0", 0ms, 0h, true}, // every anchored till is over a
                                                               // limit of 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent") + " after " + std::to_string(c.offline.count()) +
                     " ms");
        // Anchoring anew in each case restarts the offline time at zero; otherwise the hours
        // passed in earlier cases would add up.
        test::awaitTask(clock.anchor(1'790'000'000'000));
        clocks.pass(c.offline);
        store("offline_limit_hours", c.stored);
        const auto s = status();
        EXPECT_EQ(s.offline, c.offline);
        EXPECT_EQ(s.limit, c.limit);
        EXPECT_EQ(s.overLimit(), c.overLimit);
    }
}

TEST_F(TillStatusTest, NeverAnchoredIsNeverOverLimit)
{
    // A limit of 0 puts an anchored till over at once, so only the missing anchor can make this
    // false.
    store("offline_limit_hours", "0");
    const auto s = status();
    EXPECT_EQ(s.offline, std::nullopt);
    EXPECT_FALSE(s.overLimit());
}

TEST_F(TillStatusTest, ClockSuspectAndBlock)
{
    EXPECT_EQ(status().clockSuspect, std::nullopt);
    EXPECT_EQ(status().blockedCode, std::nullopt);
    store("clock_suspect", "backwards");
    write([](SqliteConnection& c) {
        pos::test::storeDeviceJson(c, "blocked", Json{{"code", "device_revoked"}});
    });
    EXPECT_EQ(status().clockSuspect, "backwards");
    EXPECT_EQ(status().blockedCode, "device_revoked");

    // A code that is not text fails the read, so a malformed block is not mistaken for no block.
    write([](SqliteConnection& c) { pos::test::storeDeviceJson(c, "blocked", Json{{"code", 7}}); });
    EXPECT_THROW(status(), core::TypeError);
}

} // namespace
} // namespace pos::app
