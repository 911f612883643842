// The sell screen's product tile keeps its texts laid out between paints: whatever it is refilled
// with, in either direction, it shows what a tile made afresh for that product shows.
#include "pos_app/screens/sell/product_tile.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_core/decimal.h"

#include <QImage>
#include <QLinearGradient>
#include <QPalette>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace pos::test {
namespace {

using app::CatalogItem;
using app::ProductTile;

CatalogItem product(const char* id, const char* name, std::int64_t price,
                    std::optional<const char*> stock)
{
    CatalogItem item;
    item.variantId = id;
    item.name = name;
    item.price = price;
    if (stock)
        item.stock = core::Decimal::parse(*stock);
    return item;
}

const CatalogItem soap = product("v-1", "Hand soap", 250, "12");
const CatalogItem amoxicillin =
    product("v-2", "Amoxicillin 250 mg capsules in a box of twenty-four, sugar free", 125'075,
            std::nullopt);
const CatalogItem arabic =
    product("v-3", "أموكسيسيلين 250 ملغ كبسولات في علبة من أربع وعشرين", 1'250, "0.5");

// Two tiles side by side in a themed window: one refilled, one made for the product at hand.
class TileWindow {
public:
    TileWindow()
    {
        applyTheme(app::AppTheme::light(app::brandingProvider()), *m_window);
        m_window->setLocale(QLocale(QLocale::English));
        m_window->resize(400, 200);
        m_window->show();
    }
    ProductTile* tile(Qt::LayoutDirection direction, const CatalogItem& item,
                      int width = size.maxWidth,
                      const std::shared_ptr<app::SharedTextLines>& shared = nullptr)
    {
        auto* made = new ProductTile([](const CatalogItem&) {});
        made->setParent(m_window.get());
        if (shared)
            made->shareLines(shared);
        made->setLayoutDirection(direction);
        made->fill(item, size);
        made->setGeometry(m_tiles++ * 190, 0, width, size.height);
        return made;
    }
    static QImage shown(ProductTile* tile) { return tile->grab().toImage(); }

    static constexpr app::TileSize size{176, 108};

private:
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
    int m_tiles = 0;
};

TEST(ProductTile, ARefilledTileShowsWhatAFreshOneShows)
{
    const struct {
        const char* name;
        const CatalogItem& first;
        const CatalogItem& then;
        Qt::LayoutDirection direction = Qt::LeftToRight; // the refilled tile's, once refilled
        bool hiddenBetween = false; // emptied, refilled and shown again, as when scrolled to
    } cases[] = {
        {"a longer name, cut on its second line, and the stock line gone", soap, amoxicillin},
        {"a shorter name after a cut one, and a stock line come", amoxicillin, soap},
        {"an Arabic name, right to left", soap, arabic, Qt::RightToLeft},
        {"back to left to right", arabic, amoxicillin, Qt::LeftToRight},
        {"refilled while out of the grid", amoxicillin, arabic, Qt::RightToLeft, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileWindow window;
        const Qt::LayoutDirection before = c.first == arabic ? Qt::RightToLeft : Qt::LeftToRight;
        ProductTile* refilled = window.tile(before, c.first);
        const QImage first = TileWindow::shown(refilled); // laid out and painted once
        if (c.hiddenBetween)
            refilled->empty();
        refilled->setLayoutDirection(c.direction);
        refilled->fill(c.then, TileWindow::size);
        ProductTile* fresh = window.tile(c.direction, c.then);

        const QImage shown = TileWindow::shown(refilled);
        EXPECT_TRUE(refilled->isVisible());
        EXPECT_EQ(refilled->objectName(), fresh->objectName());
        EXPECT_EQ(refilled->nameText(), fresh->nameText());
        EXPECT_EQ(refilled->stockText(), fresh->stockText());
        EXPECT_NE(shown, first) << "the tile still shows what it showed before";
        EXPECT_EQ(shown, TileWindow::shown(fresh));
    }
}

// A tile keeps its texts laid out when it is resized (as the grid's columns widen or narrow with
// the window): the price and stock lines move to the new width with their glyphs, the name is
// broken into lines again. Each must then show what a tile made at that width shows, cut or not.
TEST(ProductTile, AResizedTileShowsWhatAFreshOneShowsAtItsNewWidth)
{
    const CatalogItem dearSoap = product("v-4", "Hand soap", 123'456'789, "1234.5");
    const struct {
        const char* name;
        const CatalogItem& item;
        int from;
        int to;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    } cases[] = {
        {"narrower: the name cut sooner, the price and stock cut", dearSoap, 176, 64},
        {"wider again: nothing cut", dearSoap, 64, 176},
        {"a cut name, narrower", amoxicillin, 176, 120},
        {"a cut name, wider", amoxicillin, 120, 176},
        {"right to left, narrower", arabic, 176, 90, Qt::RightToLeft},
        {"right to left, wider", arabic, 90, 176, Qt::RightToLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileWindow window;
        ProductTile* resized = window.tile(c.direction, c.item, c.from);
        const QImage before = TileWindow::shown(resized); // laid out at the first width
        resized->resize(c.to, TileWindow::size.height);
        ProductTile* fresh = window.tile(c.direction, c.item, c.to);

        const QImage shown = TileWindow::shown(resized);
        EXPECT_NE(shown.size(), before.size());
        EXPECT_EQ(shown, TileWindow::shown(fresh));
    }
}

// On a plain backdrop a tile covers itself whole, its card's corners carrying the backdrop, so
// nothing is painted under it; it shows exactly what a see-through tile laid on that colour
// shows, in either theme. On a backdrop it cannot match (here the same colour as a gradient,
// which Qt paints but the tile does not read) it stays see-through.
TEST(ProductTile, OnAPlainBackdropATileIsOpaqueAndLooksAsOnTheBackdrop)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QWidget window;
        window.setLocale(QLocale(QLocale::English));
        applyTheme(dark ? app::AppTheme::dark(app::brandingProvider())
                        : app::AppTheme::light(app::brandingProvider()),
                   window);
        window.resize(400, 150);
        window.show();
        const QColor backdrop = window.palette().color(QPalette::Window);
        auto* patterned = new QWidget(&window);
        patterned->setGeometry(200, 0, 200, 150);
        patterned->setAutoFillBackground(true);
        QLinearGradient sameColour(0, 0, 1, 0);
        sameColour.setColorAt(0, backdrop);
        sameColour.setColorAt(1, backdrop);
        QPalette palette = patterned->palette();
        palette.setBrush(patterned->backgroundRole(), sameColour);
        patterned->setPalette(palette);
        patterned->show();
        ProductTile* tiles[2];
        QWidget* parents[] = {&window, patterned};
        for (int i = 0; i < 2; ++i) {
            tiles[i] = new ProductTile([](const CatalogItem&) {});
            tiles[i]->setParent(parents[i]);
            tiles[i]->fill(soap, TileWindow::size);
            tiles[i]->setGeometry(10, 10, TileWindow::size.maxWidth, TileWindow::size.height);
            tiles[i]->show();
        }

        EXPECT_TRUE(tiles[0]->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_FALSE(tiles[1]->testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage opaque = window.grab(QRect(10, 10, 176, 108)).toImage();
        EXPECT_EQ(opaque, window.grab(QRect(210, 10, 176, 108)).toImage());
        EXPECT_EQ(opaque.pixel(0, 0), backdrop.rgba()) << "a corner";
    }
}

// Tiles of one grid share their price and stock lines: whatever one of two tiles showing the same
// price and stock then does, each shows what a tile with lines of its own shows, and the grid
// keeps only the lines a tile still holds.
TEST(ProductTile, TilesSharingTheirPriceAndStockEachShowWhatAnUnsharedTileShows)
{
    const CatalogItem soapTwin = product("v-5", "Bath soap", 250, "12");
    const CatalogItem dearer = product("v-6", "Bath soap", 990, "12");
    const struct {
        const char* name;
        std::function<void(ProductTile&)> change; // done to the second tile
        const CatalogItem& then;                  // what the second tile then shows
        int width = TileWindow::size.maxWidth;    // and at which width
        Qt::LayoutDirection direction = Qt::LeftToRight;
        std::size_t linesKept = 2; // the price and the stock, once each
    } cases[] = {
        {"as it was", [](ProductTile&) {}, soapTwin},
        {"refilled with another price", [&](ProductTile& t) { t.fill(dearer, TileWindow::size); },
         dearer, 176, Qt::LeftToRight, 3},
        {"a pixel narrower, moving the shared lines at each paint",
         [](ProductTile& t) { t.resize(175, TileWindow::size.height); }, soapTwin, 175},
        {"cut narrower", [](ProductTile& t) { t.resize(64, TileWindow::size.height); }, soapTwin,
         64},
        {"turned right to left", [](ProductTile& t) { t.setLayoutDirection(Qt::RightToLeft); },
         soapTwin, 176, Qt::RightToLeft, 4},
        {"emptied", [](ProductTile& t) { t.empty(); }, soapTwin, 176, Qt::LeftToRight, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileWindow window;
        auto shared = std::make_shared<app::SharedTextLines>();
        ProductTile* first = window.tile(Qt::LeftToRight, soap, 176, shared);
        ProductTile* second = window.tile(Qt::LeftToRight, soapTwin, 176, shared);
        TileWindow::shown(first);
        TileWindow::shown(second);
        EXPECT_EQ(shared->size(), 2u) << "the same price and stock, laid out once";

        c.change(*second);
        const QImage firstShown = TileWindow::shown(first);
        EXPECT_EQ(firstShown, TileWindow::shown(window.tile(Qt::LeftToRight, soap)));
        if (second->isVisible()) {
            const QImage secondShown = TileWindow::shown(second);
            EXPECT_EQ(secondShown, TileWindow::shown(window.tile(c.direction, c.then, c.width)));
            // Painted again after the first tile: the lines they share are where each needs them.
            EXPECT_EQ(TileWindow::shown(first), firstShown);
            EXPECT_EQ(TileWindow::shown(second), secondShown);
        }
        EXPECT_EQ(shared->size(), c.linesKept);
        delete second;
        shared->forgetUnheld();
        EXPECT_EQ(shared->size(), 2u) << "only the first tile's lines are kept";
    }
}

TEST(ProductTile, ShowsItsStockOnlyWhenKnownAndIsNamedForTheVariant)
{
    TileWindow window;
    ProductTile* tile = window.tile(Qt::LeftToRight, soap);
    EXPECT_EQ(tile->objectName(), QStringLiteral("product-v-1"));
    EXPECT_EQ(tile->nameText(), QStringLiteral("Hand soap"));
    ASSERT_TRUE(tile->stockText());
    EXPECT_TRUE(tile->stockText()->contains(QStringLiteral("12")));
    tile->fill(amoxicillin, TileWindow::size);
    EXPECT_EQ(tile->objectName(), QStringLiteral("product-v-2"));
    EXPECT_FALSE(tile->stockText());
    tile->empty();
    EXPECT_TRUE(tile->objectName().isEmpty());
    EXPECT_FALSE(tile->isVisible());
}

} // namespace
} // namespace pos::test
