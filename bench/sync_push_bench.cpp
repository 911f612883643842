// A till back online pushes its whole outbox: SyncPusher::push of 10,000 queued records to the
// fake business server over loopback, in batches of 100. Reports records per second and how
// much the process's peak memory grew while pushing. Run twice: with the server acknowledging as
// a real one does (delayed), and with the fake server's early acknowledgement (quick_ack:1).
#include "pos_app/api/api_client.h"
#include "pos_app/data/database.h"
#include "pos_app/sync/sync_pusher.h"
#include "pos_core/json.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_business_server.h"

#include <QNetworkAccessManager>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

using pos::app::SqliteConnection;
namespace t = pos::test;

constexpr int recordCount = 10'000;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A sale-sized payload, so the request bodies are of a realistic size.
std::string salePayload(int i)
{
    std::string lines;
    for (int line = 0; line < 3; ++line)
        lines += std::string(line ? "," : "") + R"({"variant_id":"01hv0000000000000000000v)" +
            std::to_string(line) + R"(","quantity":"1.000","unit_price":1250,"line_total":1250})";
    return R"({"sale_id":"s)" + std::to_string(i) + R"(","number":"R-)" + std::to_string(i) +
        R"(","lines":[)" + lines +
        R"(],"payments":[{"method":"cash","amount":3750}],"total":3750})";
}

void enqueue(pos::app::AppDatabase& database)
{
    t::awaitTask(database.transaction([](SqliteConnection& c) {
        c.exec("DELETE FROM outbox");
        auto insert = c.prepare(
            "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, device_time, "
            "staff_id, payload) VALUES (?, 'sale.completed', 'act-1', 1, 1772359200, 1772359200, "
            "'u1', ?)");
        for (int i = 0; i < recordCount; ++i) {
            insert.bind(1, "r" + std::to_string(i)).bind(2, salePayload(i));
            insert.step();
            insert.reset();
        }
    }));
}

void pushWholeOutbox(benchmark::State& state)
{
    t::DatabaseFolder folder;
    const std::unique_ptr<pos::app::AppDatabase> database = folder.open();
    pos::test::FakeBusinessServer server;
    server.acknowledgeAtOnce(state.range(0) == 1);
    QNetworkAccessManager http;
    const pos::app::ApiClient client(server.address(), http, [] {
        return std::optional<QString>(QStringLiteral("device-token"));
    });
    pos::app::SyncPusher pusher(*database);
    // Every record accepted, without keeping the batches: the server's memory is not the till's.
    server.on("POST", "device/sync/push", [](const pos::test::RecordedRequest& request) {
        auto results = pos::Json::array();
        const auto body = request.jsonBody();
        for (const auto& record : body["records"])
            results.push_back({{"id", record["id"]}, {"status", "accepted"}, {"code", nullptr}});
        return pos::test::FakeAnswer::json(200, {{"data", {{"results", results}}}});
    });
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        enqueue(*database);
        const long before = peakKilobytes();
        state.ResumeTiming();

        const auto outcome = t::awaitTask(pusher.push(client, QStringLiteral("device/sync/push")));

        state.PauseTiming();
        growth = std::max(growth, peakKilobytes() - before);
        const auto synced = t::awaitTask(database->run([](SqliteConnection& c) {
            return c.firstInt64("SELECT count(*) FROM outbox WHERE state = 'synced'");
        }));
        if (outcome.error || synced != recordCount) {
            state.SkipWithError(("settled " + std::to_string(synced) + " records; " +
                                 (outcome.error ? outcome.error->what() : "no error"))
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["records_per_second"] = benchmark::Counter(
        static_cast<double>(recordCount) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["peak_growth_MB"] = static_cast<double>(growth) / 1024.0;
    t::awaitTask(database->close());
}

BENCHMARK(pushWholeOutbox)
    ->ArgName("quick_ack")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
