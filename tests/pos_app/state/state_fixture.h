// A provider container over a real database file in a temporary folder, the fake business
// server on loopback, an in-memory token store, and clocks and timers moved by hand.
#pragma once

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/sync_controller.h"
#include "tests/pos_app/state/fake_timers.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/memory_secure_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace pos::test {

// Base of the state tests. The constructor overrides the providers before anything reads them, and
// the services open only when something first asks for them, through services(), db(), pair() or a
// provider that needs them. The overrides capture `this`, so the container must go before the
// fakes it uses.
class StateTest : public ::testing::Test {
protected:
    using Services = std::shared_ptr<app::PosServices>;

    StateTest()
    {
        providers.overrideWith(
            app::posServicesProvider,
            app::FutureProvider<Services>([this](app::Ref ref) -> QCoro::Task<Services> {
                ++opened;
                // Shows whether an older instance had closed before a new one opened: the second
                // opening records 1 if the first was closed by then, 0 if it was still open.
                closedAtOpen.push_back(closed);
                auto services = std::make_shared<app::PosServices>(
                    folder.open(), std::make_unique<app::ClosableNetworkAccess>(), secrets,
                    app::DeviceClocks{clocks.wall(), clocks.stopwatch()},
                    [this](std::string_view line) { logLines.emplace_back(line); });
                // The callback holds its own shared_ptr, so the services live until close() has
                // finished. `closed` goes up only after that, which is what the destructor waits
                // for.
                ref.onDisposeAsync([this, services]() -> QCoro::Task<> {
                    co_await services->close();
                    ++closed;
                });
                co_return services;
            }));
        providers.overrideWith(
            app::wallClockProvider,
            app::Provider<app::WallClock>([this](app::Ref) { return clocks.wall(); }));
        providers.overrideWith(
            app::monotonicClockProvider,
            app::Provider<app::MonotonicClock>([this](app::Ref) { return clocks.stopwatch(); }));
        providers.overrideWith(app::timersProvider,
                               app::Provider<std::shared_ptr<app::Timers>>([this](app::Ref) {
                                   // The deleter does nothing because `timers` is a member of the
                                   // fixture; the container must not delete it.
                                   return std::shared_ptr<app::Timers>(&timers, [](auto*) {});
                               }));
        // The least jitter: every delay is half its doubling step.
        providers.overrideWith(app::backoffProvider, app::Provider<app::Backoff>([](app::Ref) {
                                   // With 0 drawn each time, failed runs in a row wait 2.5 s, 5 s,
                                   // 10 s and then 20 s.
                                   return app::Backoff([](std::int64_t) { return 0; });
                               }));
        providers.overrideWith(
            app::databaseFileProvider,
            app::Provider<std::filesystem::path>([this](app::Ref) { return folder.file(); }));
    }
    ~StateTest() override
    {
        // Dropping the container starts the asynchronous closing, which needs the event loop, so
        // it is done here while every fake is still alive. `providers` must not be used after
        // this. If no services were opened, both counts are 0 and the wait ends at once.
        m_container.reset();
        processEventsUntil([&] { return closed == opened; });
    }

    // The value of an asynchronous provider once it has one; rethrows its failure.
    template <class P>
    const typename P::Data& settled(const P& provider)
    {
        processEventsUntil([&] { return !providers.read(provider).isLoading(); });
        return providers.read(provider).value();
    }
    // Runs the event loop until the provider's data satisfies `done`.
    template <class P, class Done>
    bool waitFor(const P& provider, Done done)
    {
        // A provider without data counts as not reached. `done` runs many times, once more after
        // the wait, so it must bear repeated calls.
        const auto reached = [&] {
            const auto* data = providers.read(provider).dataOrNull();
            return data && done(*data);
        };
        processEventsUntil(reached);
        return reached();
    }
    app::PosServices& services() { return *settled(app::posServicesProvider); }
    app::DeviceStage stage() { return settled(app::deviceStageProvider); }
    app::AppDatabase& db() { return services().database(); }
    FakeBusiness& business() { return server.business(); }

    // Paired with the fake server under its token; with `activated`, a register too.
    void pair(bool activated = true)
    {
        // The till must be adopted before it can be activated. pair(false) stops between the two,
        // leaving a till with an address and a token but no activation.
        awaitTask(
            services().device().adopt(business().device, server.address(), business().deviceToken));
        if (activated)
            awaitTask(services().device().activate());
    }
    void exec(std::string sql)
    {
        awaitTask(db().transaction([sql](app::SqliteConnection& c) { c.exec(sql); }));
    }
    std::optional<nlohmann::ordered_json> deviceJson(std::string_view key)
    {
        return awaitTask(app::DeviceValueAccess::jsonValue(db(), std::string(key)));
    }
    std::optional<std::string> deviceText(std::string_view key)
    {
        return awaitTask(app::DeviceValueAccess::value(db(), std::string(key)));
    }
    app::SyncController& sync() { return providers.notifier(app::syncControllerProvider); }
    // The first read also starts the controller and its 60-second timer.
    const app::SyncStatus& status() { return providers.read(app::syncControllerProvider); }
    // A call that is not manual starts no run during back-off; a manual one runs at once.
    void syncNow(bool manual = false) { awaitTask(sync().syncNow(manual)); }
    // Inserts pending outbox records "r1", "r2", … .
    void enqueue(int count)
    {
        // Numbering goes on from earlier calls: enqueue(2) makes r1 and r2, and a following
        // enqueue(1) has first = 2 and makes r3.
        awaitTask(db().transaction([count, first = m_records](app::SqliteConnection& c) {
            auto insert = c.prepare(
                "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                "device_time, staff_id, payload, state) VALUES (?, 'cash.moved', 'act-1', 1, "
                "1772359200, 1772359201, 'u1', '{}', 'pending')");
            for (int i = 0; i < count; ++i) {
                insert.bind(1, "r" + std::to_string(first + i + 1));
                insert.step();
                // The prepared statement must be reset before it can be bound and stepped again.
                insert.reset();
            }
        }));
        // Counted only once the transaction has succeeded; a failed one throws before this line.
        m_records += count;
    }

    FakeClocks clocks;
    // Built on `clocks`, which therefore has to be declared first.
    FakeTimers timers{clocks};
    FakeBusinessServer server;
    DatabaseFolder folder;
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    // Works on the same store the services are given, so a test can write or remove the token
    // without going through them.
    app::DeviceTokenStore tokens{*secrets, app::deviceTokenSecret};
    int opened = 0;
    int closed = 0;
    std::vector<int> closedAtOpen;     // how many services had closed when each one opened
    std::vector<std::string> logLines; // the app log of every services opened

private:
    std::unique_ptr<app::Providers> m_container = std::make_unique<app::Providers>();

protected:
    // Binds to the container above, so the two must stay in this order.
    app::Providers& providers = *m_container;

private:
    int m_records = 0;
};

} // namespace pos::test
