// Switching between the light and the dark theme must not stall the till: building both themes,
// applying one to the gallery's whole widget set (restyle, relayout, repaint), and laying out a
// grid of 32 module tiles again when its width changes.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/va_module_tile.h"
#include "pos_app/ui/va_tile_grid.h"
#include "tools/ui_gallery/gallery_blocks.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace pos::app;

void buildBothThemes(benchmark::State& state)
{
    const Branding& brand = brandingProvider();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppTheme::light(brand));
        benchmark::DoNotOptimize(AppTheme::dark(brand));
    }
}
BENCHMARK(buildBothThemes)->Unit(benchmark::kMicrosecond);

// The whole gallery in one window of a till's size, scrolled as a screen would be: every widget is
// restyled and laid out again, the visible part repainted.
void applyThemeToGallery(benchmark::State& state)
{
    const AppTheme themes[] = {AppTheme::light(brandingProvider()),
                               AppTheme::dark(brandingProvider())};
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    applyTheme(themes[0], window);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    QLocale::setDefault(QLocale(QStringLiteral("en"))); // widgets read their texts as they are made
    for (const pos::gallery::GalleryBlock& block : pos::gallery::galleryBlocks()) {
        QWidget* widget = block.make(pos::gallery::Language::english);
        widget->setFixedHeight(block.size.height());
        column->addWidget(widget);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    (new QVBoxLayout(&window))->addWidget(scroll);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();

    int next = 1;
    for (auto _ : state) {
        applyTheme(themes[next], window);
        QCoreApplication::processEvents(); // the restyle's layout requests
        benchmark::DoNotOptimize(window.grab());
        next = 1 - next;
    }
    state.counters["widgets"] = double(window.findChildren<QWidget*>().size());
}
BENCHMARK(applyThemeToGallery)->Unit(benchmark::kMillisecond);

void relayoutTileGrid(benchmark::State& state)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    applyTheme(AppTheme::light(brandingProvider()), window);
    QList<QWidget*> tiles;
    for (int i = 0; i < 32; ++i)
        tiles.append(
            new VaModuleTile(QIcon(), QStringLiteral("Supplier payables %1").arg(i), {}, i == 0));
    auto* grid = new VaTileGrid(tiles, 220);
    (new QVBoxLayout(&window))->addWidget(grid);
    window.resize(1000, 900);
    window.show();
    QCoreApplication::processEvents();

    int width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 1300 : 1000;
        grid->setGeometry(0, 0, width, grid->heightForWidth(width)); // lays the tiles out at once
    }
}
BENCHMARK(relayoutTileGrid)->Unit(benchmark::kMicrosecond);

} // namespace
