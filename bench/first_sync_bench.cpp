// A new till's first sync: paired with the fake business server that holds the large catalogue
// (10,000 or 100,000 variants, four per product, each with a barcode and a stock row), timed from
// the pairing until the end of the first catalogue pull (adopt, activate, bootstrap, the nine
// streams at the server's page size). Reported beside the time: the requests, the server's CPU
// (its reading and answering, on the same thread as the till's), the till's CPU (the process's
// less the server's), and the process's resident memory after the pull, with the server's rows
// and again once they are let go. A small seed (the smoke test) pulls a tenth of each size.
#include "bench/catalog_seed.h"
#include "bench/resident_memory.h"
#include "bench/run_benchmarks.h"
#include "bench/seed_size.h"
#include "pos_app/device/device_service.h"
#include "tests/pos_app/state/state_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

namespace t = pos::test;
using Clock = std::chrono::steady_clock;

// Made outside a test run.
class SyncBench : public t::StateTest {
public:
    using StateTest::business;
    using StateTest::server;
    using StateTest::services;

    void TestBody() override {}
};

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_FirstSync(benchmark::State& state)
{
    const int products =
        pos::bench::seeded(static_cast<int>(state.range(0))) / pos::bench::variantsPerProduct;
    const auto streams = pos::bench::largeCatalogStreams(products);
    for (auto _ : state) {
        auto fixture = std::make_unique<SyncBench>();
        for (const auto& [name, rows] : streams)
            fixture->business().streams[name] = rows;
        pos::app::DeviceService& device = fixture->services().device();
        const qsizetype requestsBefore = fixture->server.requests().size();
        const auto serverBefore = fixture->server.answeringCpu();
        const double cpuBefore = processCpuSeconds();
        const auto start = Clock::now();

        t::awaitTask(device.adopt(fixture->business().device, fixture->server.address(),
                                  fixture->business().deviceToken));
        t::awaitTask(device.activate());
        t::awaitTask(device.bootstrap());
        t::awaitTask(device.pullCatalog());

        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        const double serverCpu =
            std::chrono::duration<double>(fixture->server.answeringCpu() - serverBefore).count();
        state.counters["requests"] =
            static_cast<double>(fixture->server.requests().size() - requestsBefore);
        state.counters["server_cpu_s"] = serverCpu;
        state.counters["till_cpu_s"] = processCpuSeconds() - cpuBefore - serverCpu;
        state.counters["rss_mb"] = pos::bench::residentMegabytes();
        fixture->business().streams.clear();
        malloc_trim(0);
        state.counters["rss_mb_without_server_rows"] = pos::bench::residentMegabytes();
    }
    state.counters["variants"] = products * pos::bench::variantsPerProduct;
}

BENCHMARK(BM_FirstSync)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
