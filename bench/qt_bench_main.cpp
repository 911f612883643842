// The main() of benchmarks that await database jobs: Google Benchmark inside a Qt application,
// so coroutines have an event loop.
#include <QCoreApplication>
#include <QThreadPool>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Pooled threads (PIN checks, print queues, camera frames) end before the exit handlers
    // free OpenSSL's per-thread state, not after them: that would free it twice.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
