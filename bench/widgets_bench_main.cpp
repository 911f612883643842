// The main() of benchmarks that build widgets: Google Benchmark inside a Qt application on the
// offscreen platform unless another is asked for, with motion reduced so no animation runs on.
#include "pos_app/ui/motion.h"

#include <QApplication>
#include <QThreadPool>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pos::app::setReducedMotion(true);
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
