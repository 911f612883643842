// The main() of benchmarks that build widgets: Google Benchmark inside a Qt application on the
// offscreen platform unless another is asked for, with motion reduced so no animation runs on.
#include "bench/run_benchmarks.h"
#include "pos_app/ui/motion.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pos::app::setReducedMotion(true);
    return pos::test::runBenchmarks(argc, argv);
}
