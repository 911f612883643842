// Start of the real program under a private X server until its first painted frame, seen from
// outside the process: from the launch until the middle of its window is no longer black.
#include "tests/runner/till_environment.h"
#include "tests/runner/x_display.h"
#include "tests/support/temp_data_folder.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using pos::test::eventually;
using pos::test::TempDataFolder;
using pos::test::XDisplay;

std::unique_ptr<QProcess> launch(const XDisplay& display, const TempDataFolder& home)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(pos::test::tillEnvironment(home.path(), &display));
    process->start(QStringLiteral(POS_RUNNER), {});
    return process;
}

// One start: the time to the first painted frame, then a polite close.
double startToFirstFrame(const XDisplay& display, const TempDataFolder& home)
{
    const auto started = std::chrono::steady_clock::now();
    auto till = launch(display, home);
    std::optional<quint32> window;
    const bool painted = eventually([&] {
        window = display.window(QStringLiteral("Rovalen+"));
        if (!window || !display.viewable(*window))
            return false;
        const QRect area = display.geometry(*window);
        return display.pixel(*window, {area.width() / 2, area.height() / 2}) != 0;
    });
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (window)
        display.close(*window);
    till->waitForFinished(30000);
    return painted ? elapsed.count() : -1;
}

// Fresh: a new data folder each time (the folder, the lock and the log are made). Warm: the same
// folder again, the program's files in the page cache.
void startToFirstPaintedFrame(benchmark::State& state, bool fresh)
{
    const XDisplay display(false);
    auto home = std::make_unique<TempDataFolder>();
    if (!fresh)
        startToFirstFrame(display, *home);
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            home = std::make_unique<TempDataFolder>();
            state.ResumeTiming();
        }
        const double seconds = startToFirstFrame(display, *home);
        if (seconds < 0) {
            state.SkipWithError("the window was never painted");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void freshDataFolder(benchmark::State& state)
{
    startToFirstPaintedFrame(state, true);
}
void warm(benchmark::State& state)
{
    startToFirstPaintedFrame(state, false);
}

BENCHMARK(freshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
