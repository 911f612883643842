// The pending online orders' count: polled from the fake server on loopback while watched.
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pending_orders.h"
#include "pos_app/manager/online_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Checks a count that is fetched as soon as someone watches it, again after every thirty seconds
// of fake time, and no longer once nobody watches. The fixture stores the server address, adopts a
// session and answers polls from a member the tests change. A test moves the timers, waits until
// the request has reached the server, and then waits for the provider to show the answer. The list
// of published values reveals what a look at the current value would miss, such as a brief failure
// or a stale count.
class PendingOrdersTest : public StateTest {
protected:
    PendingOrdersTest()
    {
        awaitTask(app::DeviceValueAccess::setValue(db(), std::string(app::DeviceKeys::serverUrl),
                                                   server.address().toString().toStdString()));
        providers.notifier(app::managerSessionProvider)
            .adopt("corner", "account-token", {"u1", "Ann", "ann@corner.test", {"owner"}});
        // The member is read when a request arrives, so a test sets it before the poll that should
        // return it.
        server.on("GET", QStringLiteral("online-orders/pending"), [this](const RecordedRequest&) {
            return FakeAnswer::json(200, {{"data", {{"pending", pending}}}});
        });
    }
    int asked() const { return server.requestsTo(QStringLiteral("online-orders/pending")).size(); }
    // The count must match exactly, so one poll too many fails as well. The ASSERT leaves just
    // this helper; the calling test runs on.
    void waitForAsked(int count)
    {
        processEventsUntil([&] { return asked() == count; });
        ASSERT_EQ(asked(), count);
    }
    // Watches the count, noting each value it publishes ("-" for none, "!" for a failure).
    app::Subscription watch()
    {
        return providers.listen(app::pendingOrdersProvider, [this] {
            const auto& value = providers.read(app::pendingOrdersProvider);
            // Data is asked about first, so the two signs stand only for values that hold no
            // count.
            seen.push_back(value.hasData()        ? std::to_string(value.value())
                               : value.hasError() ? "!"
                                                  : "-");
        });
    }

    int pending = 3;
    std::vector<std::string> seen;
};

TEST_F(PendingOrdersTest, AsksAtOnceThenEveryThirtySecondsAndKeepsTheLastCountOnFailure)
{
    // The subscription has to stay in scope, because dropping it stops the polling.
    auto watching = watch();
    EXPECT_FALSE(providers.read(app::pendingOrdersProvider).hasData()); // none before an answer
    waitForAsked(1);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 3; }));

    pending = 5;
    // After 29 s the second poll is still one second away; the next 1 s completes the thirty and
    // sends it.
    timers.advance(29s);
    EXPECT_EQ(asked(), 1);
    timers.advance(1s);
    waitForAsked(2);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 5; }));

    // A failed poll publishes nothing: the next count follows the last one directly.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("online-orders/pending"),
                 1);
    timers.advance(30s);
    waitForAsked(3);
    pending = 8;
    timers.advance(30s);
    waitForAsked(4);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 8; }));
    // Four polls but three entries: the failed one left neither a "!" nor a "-".
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "5", "8"}));
}

TEST_F(PendingOrdersTest, StopsWhenNobodyWatchesAndALaterWatcherStartsWithoutAValue)
{
    {
        auto watching = watch();
        waitForAsked(1);
        EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 3; }));
    }
    // The subscription ended with the block and took its timer along. Otherwise the five minutes
    // below would bring ten more polls, 300 s / 30 s.
    EXPECT_EQ(timers.armed(), 0u);
    timers.advance(5min);
    EXPECT_EQ(asked(), 1);

    pending = 7;
    auto again = watch();
    // The earlier 3 is not offered again; the new watcher has nothing until its own first poll
    // brings 7.
    EXPECT_FALSE(providers.read(app::pendingOrdersProvider).hasData());
    waitForAsked(2);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 7; }));
}

TEST_F(PendingOrdersTest, AnOlderCountAnsweredAfterANewerOneIsDropped)
{
    server.on("GET", QStringLiteral("online-orders/pending"), [this](const RecordedRequest&) {
        // The current request is already counted when the handler runs, so the first poll takes
        // index 0 and gets 3, the second 5, the third 7, and later ones would stay at 7.
        const int counts[] = {3, 5, 7};
        FakeAnswer answer =
            FakeAnswer::json(200, {{"data", {{"pending", counts[std::min<int>(asked(), 3) - 1]}}}});
        // Just the first answer is held back, so the second poll overtakes it.
        if (asked() == 1)
            answer.held();
        return answer;
    });
    auto watching = watch();
    waitForAsked(1);
    timers.advance(30s);
    waitForAsked(2);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 5; }));

    // The first poll's 3 arrives before the third poll is even asked, and is not shown.
    EXPECT_EQ(server.releaseHeld(), 1);
    // The third poll gives the late 3 time to show itself: had it been published, it would stand
    // between 5 and 7 in the list.
    timers.advance(30s);
    waitForAsked(3);
    EXPECT_TRUE(waitFor(app::pendingOrdersProvider, [](int count) { return count == 7; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "7"}));
}

TEST(PendingCountOf, TakesTheNumberOrZero)
{
    // Numbers beyond int are clamped, not wrapped: 18446744073709551615 is 2^64 - 1 and would turn
    // into -1 if cut to 32 bits. Fractions are cut off, so 2.9 gives 2, and a number written as
    // text counts as 0.
    constexpr int most = std::numeric_limits<int>::max();
    const struct {
        const char* answer;
        int count;
    } cases[] = {
        {R"({"data": {"pending": 4}})", 4},
        {R"({})", 0},
        {R"({"data": null})", 0},
        {R"({"data": [1]})", 0},
        {R"({"data": {}})", 0},
        {R"({"data": {"pending": "4"}})", 0},
        {R"({"data": {"pending": null}})", 0},
        {R"({"data": {"pending": 2.9}})", 2},
        {R"({"data": {"pending": 1e300}})", most},
        {R"({"data": {"pending": 18446744073709551615}})", most},
        {R"({"data": {"pending": 99999999999999999999999999}})", most},
        {R"({"data": {"pending": -9223372036854775808}})", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(app::online_api::pendingCountOf(Json::parse(c.answer)), c.count);
    }
}

} // namespace
} // namespace pos::test
