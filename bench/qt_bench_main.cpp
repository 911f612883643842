// The main() of benchmarks that await database jobs: Google Benchmark inside a Qt application,
// so coroutines have an event loop.
#include "bench/run_benchmarks.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return pos::test::runBenchmarks(argc, argv);
}
