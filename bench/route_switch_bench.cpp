// Moving between locations must take less than a frame: `go` until the new shell is built and
// laid out, for an owner (32 modules in the sidebar) at 1280 x 800, offscreen, between two places
// and between two modules. The screens inside are the empty pages of the screen table, so their
// own data loads are left out.
#include "pos_app/shell/app_shell.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "tools/ui_gallery/frame_blocks.h"

#include <QCoreApplication>
#include <QLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace pos::app;
using pos::gallery::FrameHost;
using pos::gallery::Language;

void goBetween(benchmark::State& state, const QString& first, const QString& second)
{
    auto host = std::make_unique<FrameHost>(Language::english);
    host->setAttribute(Qt::WA_DontShowOnScreen);
    applyTheme(AppTheme::light(brandingProvider()), *host);
    host->signedIn("Amira Haddad", "owner", true)->at(first);
    host->resize(1280, 800);
    host->show();
    QCoreApplication::processEvents();
    AppRouter& router = *host->providers().read(routerProvider);
    bool toSecond = true;
    for (auto _ : state) {
        router.go(toSecond ? second : first);
        toSecond = !toSecond;
        // Laid out: the layout requests the new shell posted have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(host->findChild<AppShell*>()->geometry());
        state.PauseTiming();
        // The old shell's deletion and the rest of the event loop's work count for nothing here.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void switchPlaces(benchmark::State& state)
{
    goBetween(state, QStringLiteral("/sell"), QStringLiteral("/sales"));
}

void switchModules(benchmark::State& state)
{
    goBetween(state, QStringLiteral("/business/products"), QStringLiteral("/business/stock"));
}

} // namespace

BENCHMARK(switchPlaces)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(switchModules)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
