// The provider container: lifetimes, dependents following, notifiers, asynchronous values,
// live-query streams, disposal, overrides and the fake timers.
#include "pos_app/data/query.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/query_stream.h"
#include "tests/pos_app/state/fake_timers.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace pos::test {
namespace {

using app::AsyncNotifier;
using app::AsyncNotifierProvider;
using app::AsyncValue;
using app::FutureProvider;
using app::Notifier;
using app::NotifierProvider;
using app::Provider;
using app::Providers;
using app::Ref;
using app::StreamProvider;
using app::StreamSink;
using namespace std::chrono_literals;

// Resolves when the test says so.
struct Gate {
    bool open = false;
    // Looks at the flag again after each zero-length timer, so other events run in between. If the
    // gate is open already, it returns without suspending.
    QCoro::Task<> wait()
    {
        while (!open) {
            QTimer timer;
            timer.start(0);
            co_await timer;
        }
    }
};

// Runs a fixed number of rounds instead of waiting for a condition, because some tests have to
// show that something has not happened.
void spin(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

// These globals outlive a test, so each test sets the ones it relies on before it reads a
// provider.
int g_baseBuilds = 0;
int g_base = 1;
const Provider<int> baseProvider([](Ref) {
    ++g_baseBuilds;
    return g_base;
});
const Provider<int> doubledProvider([](Ref ref) { return ref.watch(baseProvider) * 2; });
const Provider<int> plusOneProvider([](Ref ref) { return ref.watch(doubledProvider) + 1; });

TEST(Providers, BuildOnFirstReadKeepUntilInvalidatedAndDependentsFollow)
{
    g_baseBuilds = 0;
    g_base = 1;
    Providers providers;
    EXPECT_EQ(g_baseBuilds, 0);
    // The read builds the whole chain: 1 * 2 + 1 = 3. The base value is then reused, so it is
    // built once for both reads.
    EXPECT_EQ(providers.read(plusOneProvider), 3);
    EXPECT_EQ(providers.read(baseProvider), 1);
    EXPECT_EQ(g_baseBuilds, 1);

    int heard = 0;
    auto subscription = providers.listen(plusOneProvider, [&] { ++heard; });
    g_base = 5;
    EXPECT_EQ(providers.read(plusOneProvider), 3); // kept: nothing invalidated it
    providers.invalidate(baseProvider);
    // The second build has happened before the next read: with a listener at the end of the chain,
    // the invalidation rebuilds at once. The result is 5 * 2 + 1 = 11.
    EXPECT_EQ(g_baseBuilds, 2);
    EXPECT_EQ(providers.read(plusOneProvider), 11); // two levels down
    EXPECT_EQ(heard, 1);

    // Assigning an empty subscription ends the listening, so the next invalidation is not heard.
    subscription = {};
    providers.invalidate(baseProvider);
    EXPECT_EQ(heard, 1);
}

struct Counter {
    int count = 0;
    std::vector<int> history;
};

class CounterNotifier : public Notifier<Counter> {
public:
    Counter build() override { return {}; }
    // Changes a copy and hands it to setState, which is what tells the watchers. Two calls give
    // count 2 and history {0, 1}, since the old count is noted before it is raised.
    void increment()
    {
        auto next = state();
        next.history.push_back(next.count);
        ++next.count;
        setState(std::move(next));
    }
};
const NotifierProvider<CounterNotifier> counterProvider;
const Provider<int> counterTwiceProvider([](Ref ref) {
    return ref.watch(counterProvider).count * 2;
});

TEST(Providers, NotifierReplacesItsStateAndTellsWatchers)
{
    Providers providers;
    const Counter& before = providers.read(counterProvider);
    EXPECT_EQ(providers.read(counterTwiceProvider), 0);
    int heard = 0;
    auto subscription = providers.listen(counterProvider, [&] { ++heard; });
    // A real copy of the first state; the reference above points into the container, whose value
    // is about to be replaced.
    const Counter kept = before;
    providers.notifier(counterProvider).increment();
    providers.notifier(counterProvider).increment();
    EXPECT_EQ(kept.count, 0);
    EXPECT_EQ(providers.read(counterProvider).count, 2);
    EXPECT_EQ(providers.read(counterProvider).history, (std::vector<int>{0, 1}));
    EXPECT_EQ(providers.read(counterTwiceProvider), 4);
    EXPECT_EQ(heard, 2);
}

// Points at a gate on the stack of the running test. The gate is declared before the container, so
// it still exists when the container is destroyed.
Gate* g_gate = nullptr;
bool g_fail = false;
int g_closes = 0;
std::vector<std::string> g_events;
const FutureProvider<int> slowProvider([](Ref ref) -> QCoro::Task<int> {
    g_events.push_back("open");
    // Registered before the first suspension, so the close is known even if the value is dropped
    // while it is still waiting at the gate.
    ref.onDisposeAsync([]() -> QCoro::Task<> {
        g_events.push_back("closing");
        co_await g_gate->wait();
        ++g_closes;
        g_events.push_back("closed");
    });
    co_await g_gate->wait();
    // Read after the gate, so a test can decide on failure up to the moment it lets the build go
    // on.
    if (g_fail)
        throw std::runtime_error("no database");
    co_return 7;
});
// Awaiting the future makes this provider a dependent and also passes an exception on: 7 becomes
// 8, and a failure becomes this provider's own error.
const FutureProvider<int> afterSlowProvider([](Ref ref) -> QCoro::Task<int> {
    co_return co_await ref.future(slowProvider) + 1;
});

TEST(Providers, FutureIsLoadingThenDataOrErrorAndDependentsWaitForIt)
{
    Gate gate;
    g_gate = &gate;
    g_fail = false;
    g_events.clear();
    Providers providers;
    EXPECT_TRUE(providers.read(afterSlowProvider).isLoading());
    EXPECT_TRUE(providers.read(slowProvider).isLoading());
    gate.open = true;
    spin();
    EXPECT_EQ(providers.read(slowProvider).value(), 7);
    EXPECT_EQ(providers.read(afterSlowProvider).value(), 8);

    // A new value waits for the old one's asynchronous close, so the two never overlap.
    gate.open = false;
    g_fail = true;
    providers.invalidate(slowProvider);
    spin();
    // The close is stuck at the shut gate, so the second "open" must not have been noted yet.
    EXPECT_EQ(g_events, (std::vector<std::string>{"open", "closing"}));
    // The dependent goes back to loading instead of still offering the old 8.
    EXPECT_TRUE(providers.read(afterSlowProvider).isLoading());
    gate.open = true;
    spin();
    EXPECT_EQ(g_events, (std::vector<std::string>{"open", "closing", "closed", "open"}));
    ASSERT_TRUE(providers.read(afterSlowProvider).hasError());
    // value() throws the stored exception with its own type, here the one from slowProvider,
    // passed on through the dependent.
    EXPECT_THROW(providers.read(afterSlowProvider).value(), std::runtime_error);
    EXPECT_TRUE(providers.read(slowProvider).hasError());
}

TEST(Providers, OverrideReplacesTheDefinitionForOneContainer)
{
    Providers providers;
    // Set before the first read. The dependents keep their definitions but see the replaced base:
    // 100 * 2 + 1 = 201.
    providers.overrideWith(baseProvider, Provider<int>([](Ref) { return 100; }));
    EXPECT_EQ(providers.read(plusOneProvider), 201);
    Providers plain;
    // An earlier test may have left another number here, and this container reads the real
    // definition.
    g_base = 1;
    EXPECT_EQ(plain.read(plusOneProvider), 3);
}

TEST(Providers, FamilyKeepsOneMemberPerKey)
{
    int builds = 0;
    const app::ProviderFamily<std::string, Provider<std::size_t>> length(
        [&](const std::string& key) {
            // The key is copied into the provider, which outlives this call; the counter is a
            // local of the test and can be held by reference.
            return Provider<std::size_t>([&builds, key](Ref) {
                ++builds;
                return key.size();
            });
        });
    Providers providers;
    EXPECT_EQ(providers.read(length("abc")), 3u);
    EXPECT_EQ(providers.read(length("abc")), 3u);
    EXPECT_EQ(providers.read(length("")), 0u);
    // Three reads but two builds: "abc" is built once, and the empty string is a key like the
    // others.
    EXPECT_EQ(builds, 2);
}

class StageNotifier : public AsyncNotifier<std::string> {
public:
    QCoro::Task<std::string> build() override
    {
        co_return std::to_string(co_await ref().future(slowProvider));
    }
    // Replaces the value without running build; the next invalidation drops it and computes "7"
    // from the input again.
    void set(std::string stage) { setState(AsyncValue<std::string>::data(std::move(stage))); }
};
const AsyncNotifierProvider<StageNotifier> stageProvider;

TEST(Providers, AsyncNotifierBuildsFromItsInputsAndCanBeSetOrRebuilt)
{
    Gate gate;
    g_gate = &gate;
    g_fail = false;
    // Open from the start, so the build does not suspend at the gate and the first read already
    // finds a value.
    gate.open = true;
    Providers providers;
    spin();
    EXPECT_EQ(providers.read(stageProvider).value(), "7");
    providers.notifier(stageProvider).set("ready");
    EXPECT_EQ(providers.read(stageProvider).value(), "ready");
    providers.invalidate(stageProvider);
    spin();
    EXPECT_EQ(providers.read(stageProvider).value(), "7");
}

class StreamTest : public DatabaseTest {};

app::AppDatabase* g_database = nullptr;
const StreamProvider<std::int64_t>
    outboxCountProvider([](Ref ref, StreamSink<std::int64_t> sink) -> QCoro::Task<> {
        // The coroutine ends right after this call, yet counts keep coming: the live query is tied
        // to ref and feeds the sink after later commits to the outbox table.
        app::followQuery(
            ref, sink, *g_database, app::readsTables(g_database->outbox()),
            [](app::SqliteConnection& c) { return c.firstInt64("SELECT count(*) FROM outbox"); });
        co_return;
    });

TEST_F(StreamTest, LiveQueryStreamEmitsOnCommitsUntilDisposed)
{
    // Set before the container is created, because the stream's builder uses the pointer at the
    // first listen.
    g_database = &db();
    auto insert = [&](const std::string& id) {
        write([id](app::SqliteConnection& c) {
            auto statement = c.prepare(
                "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                "device_time, staff_id, payload, state) VALUES (?, 't', 'a', 1, 1, 1, 's', "
                "'{}', 'pending')");
            statement.bind(1, id);
            statement.step();
        });
        spin();
    };
    std::vector<std::int64_t> seen;
    {
        Providers providers;
        auto subscription = providers.listen(outboxCountProvider, [&] {
            // Notices without data are skipped, so the list holds counts only.
            if (const auto* count = providers.read(outboxCountProvider).dataOrNull())
                seen.push_back(*count);
        });
        // Each count is awaited before the next insert; otherwise two commits could be answered by
        // one query and the 1 would be missing.
        processEventsUntil([&] { return seen.size() == 1; });
        insert("r1");
        processEventsUntil([&] { return seen.size() == 2; });
        insert("r2");
        processEventsUntil([&] { return seen.size() == 3; });
    }
    insert("r3"); // the container is gone, and with it the live query
    spin();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(FakeTimers, FireInOrderWithTheClocksAtTheirMoment)
{
    FakeClocks clocks;
    FakeTimers timers(clocks);
    const auto start = clocks.monotonic;
    std::vector<std::pair<std::string, std::chrono::microseconds>> fired;
    auto once = timers.oneShot(90s, [&] { fired.emplace_back("once", clocks.monotonic - start); });
    // The handle has to be kept, since giving it up cancels the timer, as the reset below does.
    auto every =
        timers.periodic(30s, [&] { fired.emplace_back("tick", clocks.monotonic - start); });
    auto cancelled = timers.oneShot(10s, [&] { fired.emplace_back("cancelled", 0us); });
    cancelled.reset();
    timers.advance(100s);
    // At 90 s both timers are due, and the one-shot is expected ahead of the third tick. The
    // fourth tick would come at 120 s, after the 100 s advanced.
    EXPECT_EQ(fired,
              (std::vector<std::pair<std::string, std::chrono::microseconds>>{
                  {"tick", 30s}, {"tick", 60s}, {"once", 90s}, {"tick", 90s}}));
    // The clock ends at the full 100 s, not at the last firing at 90 s.
    EXPECT_EQ(clocks.monotonic - start, 100s);
    // One one-shot has fired and the other was cancelled; the periodic timer is still held but
    // does not count as a one-shot.
    EXPECT_FALSE(timers.nextOneShot());
}

} // namespace
} // namespace pos::test
