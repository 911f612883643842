// The till's full-screen status pages must appear at once: the first painted frame of the
// blocked-till screen and of the database problem screen (built, laid out at a till's size and
// painted, offscreen, fonts already loaded), and opening the sync details sheet. The first
// frame of the process, with nothing loaded yet, is recorded as the "cold" counter.
#include "pos_app/shell/sync_status_area.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"
#include "tools/ui_gallery/status_blocks.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace pos::app;
using pos::gallery::GalleryBlock;
using pos::gallery::Language;

const GalleryBlock& statusBlock(const QString& name)
{
    static const QList<GalleryBlock> blocks = pos::gallery::statusBlocks();
    for (const GalleryBlock& block : blocks)
        if (block.name == name)
            return block;
    std::abort();
}

// A themed window of a till's size, shown offscreen.
std::unique_ptr<QWidget> tillWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    applyTheme(AppTheme::light(brandingProvider()), *window);
    (new QVBoxLayout(window.get()))->setContentsMargins(0, 0, 0, 0);
    window->resize(1280, 720);
    window->show();
    return window;
}

// Builds the screen in the window and paints it once.
void firstFrame(QWidget& window, const GalleryBlock& block)
{
    QWidget* screen = block.make(Language::english);
    window.layout()->addWidget(screen);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
    delete screen;
}

double coldMilliseconds(const QString& name)
{
    static std::map<QString, double> cold;
    if (!cold.contains(name)) {
        const auto window = tillWindow();
        QElapsedTimer timer;
        timer.start();
        firstFrame(*window, statusBlock(name));
        cold[name] = double(timer.nsecsElapsed()) / 1e6;
    }
    return cold[name];
}

void firstFrameOf(benchmark::State& state, const QString& name)
{
    state.counters["cold_ms"] = coldMilliseconds(name);
    const auto window = tillWindow();
    for (auto _ : state)
        firstFrame(*window, statusBlock(name));
}

void blockedScreenFirstFrame(benchmark::State& state)
{
    firstFrameOf(state, QStringLiteral("blocked-screen"));
}
BENCHMARK(blockedScreenFirstFrame)->Unit(benchmark::kMillisecond);

void databaseProblemScreenFirstFrame(benchmark::State& state)
{
    firstFrameOf(state, QStringLiteral("database-problem"));
}
BENCHMARK(databaseProblemScreenFirstFrame)->Unit(benchmark::kMillisecond);

// A tap on the indicator until the sheet has been painted.
void openSyncSheet(benchmark::State& state)
{
    const auto window = tillWindow();
    window->layout()->addWidget(
        statusBlock(QStringLiteral("sync-status-area")).make(Language::english));
    QCoreApplication::processEvents();
    auto* area = window->findChild<SyncStatusArea*>();
    for (auto _ : state) {
        QDialog* sheet = area->openSheet();
        sheet->setAttribute(Qt::WA_DontShowOnScreen);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet->grab());
        state.PauseTiming();
        delete sheet;
        state.ResumeTiming();
    }
}
BENCHMARK(openSyncSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("en"))); // as the installed UI language would
    setReducedMotion(true);
    // Cold figures first, before any other screen has loaded a font or built a style.
    coldMilliseconds(QStringLiteral("blocked-screen"));
    coldMilliseconds(QStringLiteral("database-problem"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
