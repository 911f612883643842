// The kit's blocks as widgets: what they show, where they put it, in both layout directions.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/chip_strip.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/held_width.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/step_card.h"
#include "pos_app/ui/text_lines.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/tone_pill.h"
#include "pos_app/ui/va_bar_list.h"
#include "pos_app/ui/va_card_grid.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_skeleton.h"
#include "pos_app/ui/va_stat_card.h"
#include "pos_app/ui/va_tile_grid.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

namespace pos::test {
namespace {

using namespace pos::app;

// A themed window of a given size holding one block, shown offscreen.
class KitWindow {
public:
    explicit KitWindow(QWidget* block, QSize size = {480, 320},
                       Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        m_window->setLayoutDirection(direction);
        applyTheme(AppTheme::light(brandingProvider()), *m_window);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(block);
        m_window->resize(size);
        m_window->show();
        QCoreApplication::processEvents();
    }
    QWidget& window() { return *m_window; }

private:
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
};

class ReducedMotion {
public:
    explicit ReducedMotion(bool reduced) { setReducedMotion(reduced); }
    ~ReducedMotion() { setReducedMotion(false); }
};

TEST(BrandTitleLayout, MarkOnTheLeftAndThePlusInTheAccentColourAlsoRightToLeft)
{
    auto* title = new BrandTitle(24);
    title->setObjectName(QStringLiteral("brand"));
    KitWindow window(title, {480, 80}, Qt::RightToLeft);

    const BrandTitleLayout layout = title->currentLayout();
    EXPECT_EQ(layout.mark.left(), 0);
    EXPECT_EQ(layout.mark.height(), 24);
    EXPECT_DOUBLE_EQ(layout.nameRect.left(), layout.mark.right() + 8); // a gap of height / 3
    EXPECT_EQ(layout.name, "Rovalen");
    EXPECT_GT(layout.plusRect.left(), layout.nameRect.left());

    // The "+" is drawn in the accent colour, the name is not.
    const QImage picture = title->grab().toImage();
    auto accentPixels = [&](const QRectF& area) {
        int count = 0;
        for (int x = int(area.left()); x < int(area.right()); ++x)
            for (int y = int(area.top()); y < int(area.bottom()); ++y)
                count += picture.pixelColor(x, y) == argb(brandingProvider().accent);
        return count;
    };
    EXPECT_GT(accentPixels(layout.plusRect), 0);
    EXPECT_EQ(accentPixels(layout.nameRect), 0);
}

TEST(BrandTitleLayout, ANameWithoutPlusOrCutShortIsDrawnInOneColour)
{
    const QFont font = AppTheme::light(brandingProvider()).font(TextRole::titleLarge);
    const QFontMetricsF metrics(font);
    const BrandTitleLayout plain =
        layoutBrandTitle(QStringLiteral("Rovalen"), 28, 1.0, metrics, 400);
    EXPECT_EQ(plain.name, "Rovalen");
    EXPECT_TRUE(plain.plusRect.isEmpty());

    const BrandTitleLayout narrow =
        layoutBrandTitle(QStringLiteral("Rovalen+"), 28, 1.0, metrics, 80);
    EXPECT_TRUE(narrow.name.endsWith(QChar(0x2026)));
    EXPECT_TRUE(narrow.plusRect.isEmpty());
    EXPECT_LE(narrow.nameRect.right(), 80);

    const BrandTitleLayout none = layoutBrandTitle(QStringLiteral("Rovalen+"), 28, 1.0, metrics, 0);
    EXPECT_GE(none.nameRect.width(), 0);
}

TEST(VaModuleRowBadge, ZeroOrNoBadgeShowsNoneAndTheChevronFollowsTheDirection)
{
    struct Case {
        std::optional<int> badge;
        const char* shown;
    } const cases[] = {{std::nullopt, ""}, {0, ""}, {-3, ""}, {5, "5"}, {1200, "1200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        VaModuleRow row(QIcon(), QStringLiteral("Online orders"), c.badge, {});
        EXPECT_EQ(row.badgeText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(row.findChildren<ThemedText*>().size(), c.badge.value_or(0) > 0 ? 2 : 1);
    }

    int taps = 0;
    auto* rtlRow = new VaModuleRow(QIcon(), QStringLiteral("Team"), std::nullopt, [&] { ++taps; });
    rtlRow->setObjectName(QStringLiteral("team-row"));
    KitWindow rtl(rtlRow, {400, 60}, Qt::RightToLeft);
    auto* row = rtl.window().findChild<VaModuleRow*>(QStringLiteral("team-row"));
    EXPECT_TRUE(row->chevron()->pointsLeft());
    EXPECT_LT(row->chevron()->x(), row->width() / 2); // at the row's end, on the left
    row->click();
    EXPECT_EQ(taps, 1);

    auto* ltrRow = new VaModuleRow(QIcon(), QStringLiteral("Team"), std::nullopt, {});
    KitWindow ltr(ltrRow, {400, 60});
    EXPECT_FALSE(ltrRow->chevron()->pointsLeft());
    EXPECT_GT(ltrRow->chevron()->x(), ltrRow->width() / 2);
    EXPECT_GE(ltrRow->height(), 48);
}

// The flag is not enough: the drawn tip must be on the side the chevron points to.
TEST(DirectionalChevronDrawing, ItsTipIsDrawnOnTheSideItPointsTo)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
        auto* chevron = new DirectionalChevron(24, ColorRef::fixed(0xff000000));
        KitWindow window(chevron, {24, 24}, direction);
        const QImage drawn = chevron->grab().toImage();
        const auto inked = [&drawn](int x) { return qGray(drawn.pixel(x, 12)) < 128; };
        const bool pointsLeft = direction == Qt::RightToLeft;
        EXPECT_EQ(inked(9), pointsLeft);
        EXPECT_EQ(inked(15), !pointsLeft);
    }
}

TEST(VaStatCardLine, ChangePillAndCaptionOnlyWhenGiven)
{
    struct Case {
        std::optional<double> change;
        bool higherIsBetter;
        std::optional<QString> caption;
        bool pill;
        VaTone tone;
        const char* text;
    } const cases[] = {
        {0.0, true, std::nullopt, true, VaTone::neutral, "0.0%"},
        {-0.125, false, std::nullopt, true, VaTone::success, "12.5%"},
        {std::nullopt, true, QStringLiteral("vs last week"), false, VaTone::neutral, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VaStatCard card({.label = QStringLiteral("Net sales"),
                         .value = QStringLiteral("KES 100.00"),
                         .caption = c.caption,
                         .change = c.change,
                         .icon = QIcon(),
                         .higherIsBetter = c.higherIsBetter});
        ASSERT_EQ(card.changePill() != nullptr, c.pill);
        if (c.pill) {
            EXPECT_EQ(card.changePill()->label(), QString::fromLatin1(c.text));
            EXPECT_EQ(card.changePill()->tone(), c.tone);
        }
    }

    // Neither a change nor a caption: nothing under the value, not even the 6-pixel gap.
    auto make = [](std::optional<QString> caption) {
        return new VaStatCard({.label = QStringLiteral("Customers"),
                               .value = QStringLiteral("312"),
                               .caption = caption,
                               .change = std::nullopt,
                               .icon = QIcon(),
                               .higherIsBetter = true});
    };
    VaStatCard* bare = make(std::nullopt);
    VaStatCard* captioned = make(QStringLiteral("today"));
    KitWindow bareWindow(bare, {300, 200});
    KitWindow captionedWindow(captioned, {300, 200});
    EXPECT_EQ(bare->findChildren<ThemedText*>().size(), 2);
    EXPECT_EQ(bare->findChild<TonePill*>(), nullptr);
    const double captionLine =
        AppTheme::light(brandingProvider()).text[TextRole::bodySmall].lineBox();
    EXPECT_EQ(captioned->sizeHint().height() - bare->sizeHint().height(),
              6 + int(std::ceil(captionLine)));
}

TEST(VaSkeletonPulse, StillAndOpaqueWithReducedMotion)
{
    {
        ReducedMotion reduced(true);
        auto* skeleton = new VaSkeleton(20, 200);
        KitWindow window(skeleton);
        EXPECT_FALSE(skeleton->isPulsing());
        EXPECT_EQ(skeleton->opacity(), 1.0);
    }
    auto* skeleton = new VaSkeleton(20, 200);
    KitWindow window(skeleton);
    EXPECT_TRUE(skeleton->isPulsing());
    setReducedMotion(true); // the setting changes while it shows
    EXPECT_FALSE(skeleton->isPulsing());
    EXPECT_EQ(skeleton->opacity(), 1.0);
    setReducedMotion(false);
    EXPECT_TRUE(skeleton->isPulsing());
    EXPECT_EQ(skeleton->size(), QSize(200, 20));
}

TEST(VaBarListRows, ShowsTheFirstItemsAtTheirLengthAtOnceWithReducedMotion)
{
    ReducedMotion reduced(true);
    QList<BarListItem> items;
    for (double v : {10.0, 40.0, 20.0, 0.0, 5.0, 1000.0, 7.0})
        items.append({QStringLiteral("KES"), QStringLiteral("Item"), std::nullopt, v});
    auto* list = new VaBarList(items, 5);
    KitWindow window(list);
    EXPECT_THAT(list->drawnFractions(), testing::ElementsAre(0.25, 1.0, 0.5, 0.0, 0.125));
}

TEST(VaGrids, TilesAndCardsTakeTheirColumnsAndRows)
{
    QList<QWidget*> tiles;
    for (int i = 0; i < 6; ++i) {
        tiles.append(new QWidget);
        tiles.back()->setMinimumHeight(72);
    }
    auto* tileGrid = new VaTileGrid(tiles, 220);
    KitWindow tileWindow(tileGrid, {1000, 400}, Qt::RightToLeft);
    EXPECT_EQ(tiles[0]->geometry(),
              QRect(1000 - 244, 0, 244, 72)); // (1000 - 24) / 4, from the right
    EXPECT_EQ(tiles[3]->geometry(), QRect(0, 0, 244, 72));
    EXPECT_EQ(tiles[4]->geometry().top(), 72 + 8);

    QList<QWidget*> cards;
    for (int i = 0; i < 7; ++i) {
        cards.append(new QWidget);
        cards.back()->setMinimumHeight(i == 1 ? 100 : 60);
    }
    auto* cardGrid = new VaCardGrid(cards, 280, 3);
    KitWindow cardWindow(cardGrid, {900, 800});
    const int cell = (900 - 2 * 16) / 3;
    EXPECT_EQ(cards[0]->geometry(), QRect(0, 0, cell, 100)); // as tall as the row's tallest
    EXPECT_EQ(cards[2]->geometry().left(), 900 - cell);
    EXPECT_EQ(cards[3]->geometry().top(), 116);
    EXPECT_EQ(cards[6]->geometry(), QRect(0, 116 + 76, cell, 60));
    EXPECT_EQ(cardGrid->heightForWidth(900), 100 + 16 + 60 + 16 + 60); // no gap below the last row
    EXPECT_EQ(cardGrid->heightForWidth(559), 100 + 6 * 60);            // one column, stacked
}

TEST(StepCardPage, ScrollsInAShortWindowWithTheBrandAtTheStart)
{
    QList<QWidget*> children;
    for (int i = 0; i < 12; ++i) {
        children.append(new QWidget);
        children.back()->setFixedHeight(40);
    }
    auto* card = new StepCard(QStringLiteral("Who is selling?"), children);
    KitWindow window(card, {800, 300}, Qt::RightToLeft);
    EXPECT_GT(card->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(card->card()->width(), 440);
    EXPECT_EQ(children[0]->width(), card->card()->width() - 2 * 24 - 2 /* border */);
    auto* brand = card->findChild<BrandTitle*>();
    ASSERT_NE(brand, nullptr);
    EXPECT_GT(brand->mapTo(card->card(), QPoint()).x(),
              card->card()->width() / 2); // the start is on the right

    auto* roomy = new StepCard(QStringLiteral("Waiting"), {});
    KitWindow tall(roomy, {800, 900});
    EXPECT_EQ(roomy->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(roomy->card()->width(), 440);
}

TEST(DividerLine, OnePixelInTheOutlineColourNotTheTextColour)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QFrame* line = dividerLine();
    layout->addWidget(line);
    layout->addStretch(1);
    KitWindow window(column);
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->width(), 480);
    const QImage drawn = line->grab().toImage();
    const QColor outline = AppTheme::light(brandingProvider()).color(&ColorScheme::outlineVariant);
    for (const int x : {0, 240, 479})
        EXPECT_EQ(drawn.pixelColor(x, 0), outline) << x;
}

// A page that comes to be taller than its area (rows arriving, the window made shorter) stands
// clear of the scroll bar by a gap, on the side the bar stands in each direction, and is never
// wider than what shows of it, so nothing at its end is cut off.
TEST(PageScrollAreaGap, APageTallerThanItsAreaStandsClearOfTheScrollBarInBothDirections)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        auto* area = new PageScrollArea;
        auto* page = new QWidget;
        page->setMinimumHeight(200);
        area->setPage(page);
        KitWindow window(area, {400, 900}, direction);
        const QScrollBar* bar = area->verticalScrollBar();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(page->width(), area->width());

        page->setMinimumHeight(600);
        QCoreApplication::processEvents();
        window.window().resize(400, 500);
        QCoreApplication::processEvents();
        ASSERT_TRUE(bar->isVisible());
        const QRect shown = area->viewport()->geometry();
        EXPECT_EQ(page->width(), shown.width());
        const QRect barRect(bar->mapTo(area, QPoint()), bar->size());
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(barRect.left() - shown.right() - 1, 8);
        else
            EXPECT_EQ(shown.left() - barRect.right() - 1, 8);
    }
}

// Chips out of sight must be reachable with a mouse: the bar shows, and the wheel turns the row.
TEST(ChipStripScrolling, ChipsWiderThanTheRoomShowTheBarAndTheWheelTurnsTheRow)
{
    auto* strip = new ChipStrip(48, 8);
    for (int i = 0; i < 8; ++i) {
        auto* chip = new QPushButton(QStringLiteral("Vitamins and supplements %1").arg(i));
        chip->setProperty("variant", QStringLiteral("chip"));
        strip->addChip(chip);
    }
    KitWindow window(strip, {400, 100});
    QCoreApplication::processEvents(); // the style's font and padding reach the chips' sizes
    const QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(strip->height(), 48);
    for (const auto* chip : strip->chips()->findChildren<QPushButton*>())
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
    const auto turn = [&](int angle) {
        QWheelEvent wheel(QPointF(50, 20), strip->mapToGlobal(QPointF(50, 20)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &wheel);
    };
    turn(-120); // the wheel turned towards the person: on along the row
    EXPECT_GT(bar->value(), 0);
    turn(120);
    EXPECT_EQ(bar->value(), 0);

    window.window().resize(1700, 100); // room for all eight
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
}

// A side column keeps its width unless its button's label, longer in some language, needs more:
// then it widens to hold it, and narrows back when the label is short again.
TEST(HeldWidth, AColumnKeepsItsWidthUnlessItsLabelNeedsMore)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(new QWidget, 1);
    auto* column = new QWidget;
    auto* button = new QPushButton(QStringLiteral("Sign out"));
    button->setProperty("variant", QStringLiteral("outlined"));
    (new QVBoxLayout(column))->addWidget(button);
    holdWidth(*column, 320);
    row->addWidget(column);
    KitWindow window(page, {1280, 400});
    EXPECT_EQ(column->width(), 320);

    button->setText(QStringLiteral("Se déconnecter du compte de l’entreprise sur cette caisse"));
    QCoreApplication::processEvents();
    EXPECT_GT(column->width(), 320);
    EXPECT_GE(button->width(), button->sizeHint().width());

    button->setText(QStringLiteral("Sign out"));
    QCoreApplication::processEvents();
    EXPECT_EQ(column->width(), 320);
}

// Where the handle stands is where the page is: the handle is what stands out, on a track no
// darker than the page, so at the top of a long page the bar reads as "at the top".
TEST(PageScrollAreaBar, TheHandleStandsOutAndTheTrackDoesNot)
{
    auto* area = new PageScrollArea;
    auto* page = new QWidget;
    page->setMinimumHeight(4000);
    area->setPage(page);
    KitWindow window(area, {400, 500});
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), 0);

    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    const auto centreOf = [&](QStyle::SubControl part) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
    };
    const QImage drawn = window.window().grab().toImage();
    const auto greyAt = [&](QPoint inBar) {
        return qGray(drawn.pixel(bar->mapTo(&window.window(), inBar)));
    };
    const int handle = greyAt(centreOf(QStyle::SC_ScrollBarSlider));
    const int track = greyAt(centreOf(QStyle::SC_ScrollBarAddPage));
    const int background = greyAt(QPoint(-40, bar->height() / 2)); // the page beside the bar
    EXPECT_LT(handle, track - 40) << "the handle darker than its track";
    EXPECT_NEAR(track, background, 8) << "the track no darker than the page";
}

TEST(ErrorTextSpace, NoTextTakesNoSpaceATextSitsEightBelowInTheErrorColour)
{
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional(QStringLiteral("Enter a reason."))}) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto* above = new QWidget;
        above->setFixedHeight(30);
        auto* error = new ErrorText(text);
        error->setObjectName(QStringLiteral("form-error"));
        auto* below = new QWidget;
        below->setFixedHeight(30);
        layout->addWidget(above);
        layout->addWidget(error);
        layout->addWidget(below);
        layout->addStretch(1);
        KitWindow window(column);

        if (!text) {
            EXPECT_FALSE(error->isVisible());
            EXPECT_EQ(below->y(), 30 + 10); // as if the error text were not there
            continue;
        }
        EXPECT_EQ(error->text(), text);
        auto* line = error->findChild<ThemedText*>();
        EXPECT_EQ(line->mapTo(column, QPoint()).y(), 30 + 10 + 8);
        EXPECT_EQ(line->textColor(), argb(0xFFB3261E));
        error->setText(std::nullopt);
        QCoreApplication::processEvents();
        column->layout()->activate();
        EXPECT_EQ(below->y(), 30 + 10);
    }
}

TEST(KitText, NamesAndServerTextsAreShownAsTheyAreNeverAsMarkup)
{
    const QString markup = QStringLiteral("<b>Amina</b> &amp; <img src=x>");
    auto* text = new ThemedText(markup, TextRole::bodyMedium);
    KitWindow window(text);
    const QFontMetricsF metrics(text->textFont());
    EXPECT_EQ(text->sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(markup))));
    EXPECT_EQ(text->text(), markup);

    TonePill pill(markup, VaTone::info, QIcon(), {});
    EXPECT_EQ(pill.label(), markup);
}

} // namespace
} // namespace pos::test

namespace pos::test {
namespace {

// A value shown alone on a right-to-left page reads in its own direction and still stands on the
// page's side: "30 tablets" keeps its figure first, a closing bracket stays at the end of a Latin
// name, an Arabic name reads right to left with its figure after it.
TEST(ThemedTextOwnDirection, AValueReadsInItsOwnDirectionOnThePagesSide)
{
    struct Case {
        const char* what;
        QString text;
        qsizetype first, later; // two characters, in the text's order
        bool firstOnTheLeft;
    };
    const Case cases[] = {
        {"digits, then Latin", QStringLiteral("30 tablets"), 0, 3, true},
        {"Latin, brackets at its end", QStringLiteral("Old Town (closed)"), 9, 16, true},
        {"Arabic, then a figure", QStringLiteral("باراسيتامول 500"), 0, 12, false},
    };
    constexpr int width = 480;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* text = new ThemedText(c.text, TextRole::bodyLarge);
        text->setOwnDirection(true);
        KitWindow window(text, {width, 120}, Qt::RightToLeft);
        EXPECT_EQ(text->textDirection(), c.firstOnTheLeft ? Qt::LeftToRight : Qt::RightToLeft);

        QTextLayout layout;
        layOutText(layout, c.text,
                   {.font = text->textFont(),
                    .lineBox = text->lineBox(),
                    .direction = text->layoutDirection(),
                    .ownDirection = true},
                   width);
        const QTextLine line = layout.lineAt(0);
        EXPECT_EQ(line.cursorToX(c.first) < line.cursorToX(c.later), c.firstOnTheLeft);
        EXPECT_NEAR(line.naturalTextRect().right(), width, 1) << "on the page's side";
    }
}

// A row's facts are pieces isolated by marks, each of which splits its line into runs shaped one
// by one. Where no piece holds a letter or figure read right to left, on a page read left to
// right, the marks move nothing and are left out (unbalanced ones too), the pieces in their order
// as one run; elsewhere, and beside other direction marks, they are kept and still order them.
TEST(TextLinesIsolates, MarksThatMoveNoWordAreLeftOutAndTheOthersKept)
{
    const QChar fsi(0x2068), lri(0x2066), pdi(0x2069);
    const auto piece = [&](const QString& text) { return fsi + text + pdi; };
    struct Case {
        const char* what;
        QString text;
        Qt::LayoutDirection page;
        bool marksKept;
        // The first character of the first piece, then of the second, in the text laid out;
        // whether the first shows on the left.
        QString first, second;
        bool firstOnTheLeft;
    };
    const QString dot = QStringLiteral(" · ");
    const Case cases[] = {
        {"Latin pieces", piece(QStringLiteral("JE-1")) + dot + piece(QStringLiteral("Takings 1")),
         Qt::LeftToRight, false, QStringLiteral("J"), QStringLiteral("T"), true},
        {"a date held left to right", lri + QStringLiteral("2026-03-01") + pdi, Qt::LeftToRight,
         false, QStringLiteral("2"), QStringLiteral("-"), true},
        {"a Hebrew piece", piece(QStringLiteral("JE-1")) + dot + piece(QStringLiteral("שלום")),
         Qt::LeftToRight, true, QStringLiteral("J"), QStringLiteral("ש"), true},
        {"Arabic figures", piece(QStringLiteral("JE-1")) + dot + piece(QStringLiteral("١٢٣")),
         Qt::LeftToRight, true, QStringLiteral("J"), QStringLiteral("١"), true},
        {"a page read right to left",
         piece(QStringLiteral("JE-1")) + dot + piece(QStringLiteral("Takings")), Qt::RightToLeft,
         true, QStringLiteral("J"), QStringLiteral("T"), false},
        {"an override inside",
         piece(QChar(0x202E) + QStringLiteral("ab")) + dot + piece(QStringLiteral("cd")),
         Qt::LeftToRight, true, QStringLiteral("a"), QStringLiteral("c"), true},
        {"an unclosed piece and a lone close",
         pdi + QStringLiteral("ab") + dot + fsi + QStringLiteral("cd"), Qt::LeftToRight, false,
         QStringLiteral("a"), QStringLiteral("c"), true},
        {"a letter beyond the first plane",
         piece(QStringLiteral("ab")) + dot +
             piece(QString::fromUcs4(U"\U00010900")), // a Phoenician letter, read right to left
         Qt::LeftToRight, true, QStringLiteral("a"), QString::fromUcs4(U"\U00010900"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* shown = new ThemedText(c.text, TextRole::bodyLarge);
        KitWindow window(shown, {480, 120}, c.page);
        QTextLayout layout;
        layOutText(layout, c.text,
                   {.font = shown->textFont(), .lineBox = shown->lineBox(), .direction = c.page},
                   480);
        const QString laid = layout.text();
        EXPECT_EQ(laid.contains(fsi) || laid.contains(lri) || laid.contains(pdi), c.marksKept)
            << laid.toStdString();
        const QTextLine line = layout.lineAt(0);
        const double first = line.cursorToX(laid.indexOf(c.first));
        const double second = line.cursorToX(laid.indexOf(c.second, laid.indexOf(c.first) + 1));
        EXPECT_EQ(first < second, c.firstOnTheLeft);
        if (!c.marksKept)
            EXPECT_EQ(layout.glyphRuns().size(), 1) << "one run";
    }
}

// The text keeps its measures between layout passes: each change must measure it anew, as a
// text made with the changed settings from the start would be.
TEST(ThemedTextMeasures, EveryChangeOfTextLookLinesOrDirectionIsMeasuredAnew)
{
    const QString longer = QStringLiteral("Ibuprofen 400 mg film-coated tablets, 24 pieces");
    struct Case {
        const char* what;
        std::function<void(ThemedText&)> change;
    };
    for (const Case& c : {
             Case{"text", [&](ThemedText& t) { t.setText(longer); }},
             Case{"look", [](ThemedText& t) { t.setLook(TextLook(TextRole::headlineSmall)); }},
             Case{"lines",
                  [&](ThemedText& t) {
                      t.setText(longer);
                      t.setMaxLines(0);
                  }},
             Case{"direction", [](ThemedText& t) { t.setLayoutDirection(Qt::RightToLeft); }},
         }) {
        SCOPED_TRACE(c.what);
        auto* measured = new ThemedText(QStringLiteral("Tablet"), TextLook());
        auto* fresh = new ThemedText(QStringLiteral("Tablet"), TextLook());
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->addWidget(measured);
        layout->addWidget(fresh);
        KitWindow window(holder, {200, 300});
        const QSize before = measured->sizeHint();
        const int heightBefore = measured->heightForWidth(120);
        c.change(*measured);
        c.change(*fresh);
        QCoreApplication::processEvents();
        EXPECT_EQ(measured->sizeHint(), fresh->sizeHint());
        EXPECT_EQ(measured->heightForWidth(120), fresh->heightForWidth(120));
        if (std::string(c.what) != "direction") {
            EXPECT_TRUE(measured->sizeHint() != before ||
                        measured->heightForWidth(120) != heightBefore);
        }
    }
}

// A server text of a megabyte is cut before it is laid out: it measures and paints as its first
// characters with an ellipsis, never splitting a character, while the widget keeps it whole.
TEST(ThemedTextLongText, IsCutBeforeLayoutAndShowsAsItsCutBeginning)
{
    constexpr qsizetype limit = ThemedText::laidOutLimit;
    QString huge;
    while (huge.size() < 1024 * 1024)
        huge += QStringLiteral("Ibuprofen 400 mg film-coated tablets ");
    const QString cut = ThemedText::laidOutText(huge);
    EXPECT_LE(cut.size(), limit);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_TRUE(huge.startsWith(cut.chopped(1)));
    EXPECT_EQ(ThemedText::laidOutText(huge.left(limit)), huge.left(limit)) << "kept whole";
    // A character of two code units across the limit is left out whole.
    const QString pair = QString(limit - 2, u'a') + QStringLiteral("\U0001F48A") + u'b';
    EXPECT_EQ(ThemedText::laidOutText(pair), QString(limit - 2, u'a') + QChar(0x2026));

    auto* holder = new QWidget;
    auto* whole = new ThemedText(huge, TextRole::bodyLarge, {}, holder);
    auto* shown = new ThemedText(cut, TextRole::bodyLarge, {}, holder);
    for (ThemedText* text : {whole, shown})
        text->setMaxLines(0);
    KitWindow window(holder, {640, 400});
    EXPECT_EQ(whole->text(), huge);
    EXPECT_EQ(whole->heightForWidth(400), shown->heightForWidth(400));
    EXPECT_EQ(whole->sizeHint(), shown->sizeHint());
    EXPECT_FALSE(whole->showsWholeText());
    for (ThemedText* text : {whole, shown})
        text->setGeometry(0, 0, 400, 300);
    EXPECT_TRUE(whole->grab().toImage() == shown->grab().toImage());
}

// A text paints with the glyphs it was measured with, moved to its width: it must paint exactly
// as a text laid out at that width from the start, also cut, aligned, in either direction, and
// after it was painted at another width.
TEST(ThemedTextPaint, AMeasuredTextPaintsAsOneLaidOutAtItsWidth)
{
    const QString longer = QStringLiteral("Ibuprofen 400 mg film-coated tablets, 24 pieces");
    struct Case {
        const char* what;
        QString text;
        int width;
        Qt::LayoutDirection page = Qt::LeftToRight;
        std::function<void(ThemedText&)> set = [](ThemedText&) {};
    };
    const Case cases[] = {
        {"fits", QStringLiteral("Paracetamol 500 mg"), 300},
        {"cut with an ellipsis", longer, 90},
        {"on the trailing side", QStringLiteral("12.50"), 200, Qt::LeftToRight,
         [](ThemedText& t) { t.setAlignment(Qt::AlignTrailing); }},
        {"centred on a right-to-left page", QStringLiteral("Tablet"), 200, Qt::RightToLeft,
         [](ThemedText& t) { t.setAlignment(Qt::AlignHCenter); }},
        {"its own direction on a right-to-left page", QStringLiteral("30 tablets"), 200,
         Qt::RightToLeft, [](ThemedText& t) { t.setOwnDirection(true); }},
        {"Arabic, cut", QStringLiteral("باراسيتامول ٥٠٠ ملغ أقراص مغلفة"), 70, Qt::RightToLeft},
        {"a line break in one line", QStringLiteral("First line\nSecond line"), 300},
        {"shrunk to fit", QStringLiteral("1,234,567.89"), 40, Qt::LeftToRight,
         [](ThemedText& t) { t.setShrinkToFit(true); }},
        {"wrapped", longer, 120, Qt::LeftToRight, [](ThemedText& t) { t.setMaxLines(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* holder = new QWidget;
        auto* measured = new ThemedText(c.text, TextRole::bodyLarge, {}, holder);
        c.set(*measured);
        KitWindow window(holder, {640, 200}, c.page);
        const int height = 2 * int(std::ceil(measured->lineBox()));
        measured->sizeHint();
        measured->heightForWidth(c.width + 30);
        measured->setGeometry(0, 0, 600, height);
        measured->grab();
        measured->setGeometry(0, 0, c.width, height);
        // Placed before it is shown, so it is never measured.
        auto* fresh = new ThemedText(c.text, TextRole::bodyLarge, {}, holder);
        c.set(*fresh);
        fresh->setGeometry(0, height, c.width, height);
        fresh->show();
        const QImage painted = fresh->grab().toImage();
        EXPECT_TRUE(measured->grab().toImage() == painted);
        QImage blank(painted.size(), painted.format());
        blank.fill(painted.pixel(0, 0));
        EXPECT_FALSE(painted == blank) << "nothing painted";
    }
}

struct CutCase {
    const char* what;
    QString text;
    double width;
    Qt::LayoutDirection page = Qt::LeftToRight;
    Qt::Alignment alignment = Qt::AlignLeading;
    double lineBox = 20;
    int maxLines = 2;
};

// Lays `c` out in `font` and expects its lines drawn exactly as the painter drew them: the whole
// lines from the layout, the cut one as the string the painter's elision makes of the rest.
void expectCutLineAsThePainterDrewIt(const CutCase& c, const QFont& font)
{
    const TextFrame frame{.font = font,
                          .lineBox = c.lineBox,
                          .maxLines = c.maxLines,
                          .wraps = c.maxLines > 1,
                          .alignment = c.alignment,
                          .direction = c.page};
    TextLines lines;
    lines.layOut(c.text, frame, c.width);
    ASSERT_TRUE(lines.laid().cut);

    // The painter's way: the whole lines from the layout, the cut one as an elided string.
    QTextLayout layout;
    const LaidText laid = layOutText(layout, c.text, frame, c.width);
    const QTextLine last = layout.lineAt(laid.lines - 1);
    const QString rest =
        layout.text().mid(last.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
    const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, c.width);
    const auto paint = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(160, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(5, 3);
        painter.setClipRect(QRect(0, 0, 150, 50));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(c.page);
        draw(painter);
        return image;
    };
    const QImage drawn = paint([&](QPainter& painter) { lines.draw(painter); });
    const QImage expected = paint([&](QPainter& painter) {
        for (int i = 0; i + 1 < laid.lines; ++i)
            layout.lineAt(i).draw(&painter, QPointF(0, 0));
        painter.setLayoutDirection(readingDirection(c.text, frame));
        painter.drawText(QRectF(0, (laid.lines - 1) * c.lineBox, c.width, c.lineBox),
                         int(QStyle::visualAlignment(c.page, c.alignment) | Qt::AlignVCenter) |
                             Qt::TextSingleLine,
                         elided);
    });
    EXPECT_TRUE(drawn == expected);
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::white);
    EXPECT_FALSE(expected == blank) << "nothing drawn";
}

// A cut text's last line is laid out once, not handed to the painter as a string at every paint:
// it must come out exactly as the painter drew that string in the last line's box, in either
// direction, on the page's side or centred, and clipped to its box when its glyphs reach out.
TEST(TextLinesCutLine, DrawsTheElidedLineAsThePainterDrewItsText)
{
    const QString longer = QStringLiteral("Ibuprofen 400 mg film-coated tablets, 24 pieces");
    const CutCase cases[] = {
        {"two lines, the second cut", longer, 110},
        {"one line, cut", longer, 90, Qt::LeftToRight, Qt::AlignLeading, 20, 1},
        {"centred", longer, 95, Qt::LeftToRight, Qt::AlignHCenter},
        {"Arabic on a right-to-left page",
         QStringLiteral("باراسيتامول ٥٠٠ ملغ أقراص مغلفة للأطفال"), 85, Qt::RightToLeft},
        {"a Latin name on a right-to-left page", longer, 100, Qt::RightToLeft},
        {"a line box lower than the glyphs", longer, 100, Qt::LeftToRight, Qt::AlignLeading, 9.5},
        {"a tab and a line break", QStringLiteral("Syrup\tcherry 100 ml\nsugar free"), 70,
         Qt::LeftToRight, Qt::AlignLeading, 18, 1},
    };
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        expectCutLineAsThePainterDrewIt(c, font);
    }
}

// Where the cut line's text is found from the glyphs laid out already (left to right, one glyph
// to a character), it must be the painter's elision of the rest at every width: kerned pairs at
// the cut, before the ellipsis and at the line's start, letters that make ligatures, accents,
// other alphabets, a word broken anywhere, in the tiles' looks; and where it may not (marks,
// joining letters, bidi controls, a cut past the line), the painter's elision itself.
TEST(TextLinesCutLine, FindsTheCutAsThePainterAtEveryWidth)
{
    const QString texts[] = {
        QStringLiteral("AVATAR To Ty Wa Yo LT P. V. f. r. ff fi fl ffi ffl office"),
        QStringLiteral("Velo Ibuprofen 200 mg Tablet, Zenmi Paracetamol 500 mg Syrup"),
        QStringLiteral("Crème brûlée naïve façade Ærø Øst Łódź Straße"),
        QStringLiteral("Амоксициллин 250 мг капсулы Ибупрофен таблетки"),
        QStringLiteral("Αμοξικιλλίνη 250 mg καψάκια Ιβουπροφαίνη"),
        QStringLiteral("Supercalifragilisticexpialidociousandthensome"),
        QStringLiteral("Cre\u0300me bru\u0302le\u0301e with combining marks"),
        QStringLiteral("Ibuprofen \u2067400\u2069 mg in an isolate, twenty-four"),
        QStringLiteral("Ibuprofen سيرب 200 mg then Arabic letters"),
        QStringLiteral("12 345 678,90 — (\"quoted\") & [bracketed] / 50%"),
    };
    QFont looks[3] = {QFont(QStringLiteral("Noto Sans")), QFont(QStringLiteral("Noto Sans")),
                      QFont(QStringLiteral("Noto Sans"))};
    looks[0].setPixelSize(14); // a tile's name
    looks[0].setWeight(QFont::Medium);
    looks[0].setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    looks[1].setPixelSize(16); // its price
    looks[1].setWeight(QFont::Medium);
    looks[1].setLetterSpacing(QFont::AbsoluteSpacing, 0.15);
    looks[2].setPixelSize(13); // plain, unspaced
    for (const QFont& font : looks) {
        SCOPED_TRACE(font.toString().toStdString());
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            for (const int lines : {1, 2}) {
                for (double width = 30; width <= 150; width += 1) {
                    const CutCase c{"", text, width, Qt::LeftToRight, Qt::AlignLeading, 20, lines};
                    TextLines laid;
                    laid.layOut(
                        text, {.font = font, .lineBox = 20, .maxLines = lines, .wraps = lines > 1},
                        width);
                    if (!laid.laid().cut)
                        continue;
                    SCOPED_TRACE(std::to_string(lines) + " lines at " + std::to_string(width));
                    expectCutLineAsThePainterDrewIt(c, font);
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    // A one-line label in spaced capitals' look, at widths in eighths of a pixel: where its line
    // is cut though its advances fit, the painter cuts nothing.
    QFont label(QStringLiteral("Noto Sans"));
    label.setPixelSize(11);
    label.setWeight(QFont::Bold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    for (const QString& text : {QStringLiteral("Products"), QStringLiteral("Customers")}) {
        for (double width = 30; width <= 80; width += 0.125) {
            TextLines laid;
            laid.layOut(text, {.font = label, .lineBox = 16}, width);
            if (!laid.laid().cut)
                continue;
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(width));
            expectCutLineAsThePainterDrewIt(
                {"", text, width, Qt::LeftToRight, Qt::AlignLeading, 16, 1}, label);
            if (HasFailure())
                return;
        }
    }
}

// Texts of a list that share their lines: each paints exactly as a text with lines of its own,
// though the others have moved the shared lines to their widths, changed their words since, or
// show the same words in another look; the same words in the same look are laid out once.
TEST(ThemedTextSharedLines, EachPaintsAsATextWithLinesOfItsOwn)
{
    const QString words = QStringLiteral("Back counter by the pharmacy door");
    struct Shown {
        const char* what;
        TextLook look;
        int width;
        std::function<void(ThemedText&)> set = [](ThemedText&) {};
        ThemedText* text = nullptr;
    };
    for (const Qt::LayoutDirection page : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(page == Qt::LeftToRight ? "left to right" : "right to left");
        std::vector<Shown> shown = {
            {"whole", TextRole::bodyMedium, 300},
            {"cut", TextRole::bodyMedium, 90},
            {"on the trailing side", TextRole::bodyMedium, 300,
             [](ThemedText& t) { t.setAlignment(Qt::AlignTrailing); }},
            {"in another look", TextRole::titleMedium, 300},
            {"given other words", TextRole::bodyMedium, 300,
             [](ThemedText& t) { t.setText(QStringLiteral("Front counter")); }},
        };
        auto shared = std::make_shared<SharedTextLines>();
        auto* holder = new QWidget;
        KitWindow window(holder, {640, 400}, page);
        const int height = 40; // room for a line in either look
        for (std::size_t i = 0; i < shown.size(); ++i) {
            Shown& s = shown[i];
            s.text = new ThemedText(words, s.look, {}, holder);
            s.text->shareLines(shared);
            s.text->setGeometry(0, int(i) * height, s.width, height);
            s.text->show();
            s.text->sizeHint();
        }
        EXPECT_EQ(shared->size(), 2u) << "the same words in the same look, once";
        // Painted in turn, each moving the shared lines to its own width.
        for (const Shown& s : shown)
            s.text->grab();
        for (const Shown& s : shown)
            s.set(*s.text);
        for (const Shown& s : shown) {
            SCOPED_TRACE(s.what);
            const QImage painted = s.text->grab().toImage();
            auto* own = new ThemedText(words, s.look, {}, holder);
            s.set(*own);
            own->setGeometry(320, 0, s.width, height);
            own->show();
            EXPECT_TRUE(painted == own->grab().toImage());
            delete own;
        }
        delete shown.back().text;
        shared->forgetUnheld();
        EXPECT_EQ(shared->size(), 3u) << "the lines of the words no text shows are forgotten";
    }
}

TEST(SnackBarQueue, AMessageWaitsForTheOneShownAndTheSameTextShowsOnce)
{
    QWidget window;
    window.resize(640, 480);
    window.show();
    app::SnackBar* bar = app::SnackBar::of(&window);
    int printed = 0;
    bar->showMessage(QStringLiteral("The drawer did not open."));
    bar->showMessage(QStringLiteral("Return R-1 recorded."), QStringLiteral("Print"),
                     [&printed] { ++printed; });
    bar->showMessage(QStringLiteral("The drawer did not open.")); // shown already: restarted
    bar->showMessage(QStringLiteral("Return R-1 recorded."));     // waiting already
    EXPECT_EQ(bar->message(), QStringLiteral("The drawer did not open."));
    auto* action = bar->findChild<QPushButton*>(QStringLiteral("snack-bar-action"));
    EXPECT_FALSE(action->isVisibleTo(bar));

    bar->dismiss(); // its time is up
    EXPECT_EQ(bar->message(), QStringLiteral("Return R-1 recorded."));
    ASSERT_TRUE(action->isVisibleTo(bar));
    EXPECT_EQ(action->text(), QStringLiteral("Print"));
    action->click(); // the waiting message kept its action
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(bar->message(), QString());
    EXPECT_TRUE(bar->isHidden());
}

// A message never lies over a dialog's buttons (a receipt's "Print" and "New sale") nor over the
// widget it keeps clear of (the line just scanned): it rises above them. Elsewhere it keeps to the
// window's bottom.
TEST(SnackBarPlace, RisesAboveADialogsButtonsAndTheWidgetKeptClear)
{
    enum class Host { dialog, window };
    struct Case {
        const char* what;
        Host host;
        bool keptClear; // the bottom widget is named to be kept clear of
        bool keptShown;
        bool rises;
    };
    const Case cases[] = {
        {"a dialog's action row", Host::dialog, false, true, true},
        {"a line kept clear", Host::window, true, true, true},
        {"a line kept clear, gone from sight", Host::window, true, false, false},
        {"a window's own button", Host::window, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> host =
            c.host == Host::dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        host->resize(520, 400);
        auto* column = new QVBoxLayout(host.get());
        column->addStretch(1);
        auto* bottom = new QPushButton(QStringLiteral("New sale"));
        column->addWidget(bottom);
        host->show();
        QCoreApplication::processEvents();
        app::SnackBar* bar = app::SnackBar::of(bottom);
        ASSERT_EQ(bar->parentWidget(), host.get());
        bar->showMessage(QStringLiteral("No receipt printer is set up on this till."));
        if (c.keptClear)
            bar->keepClearOf(bottom);
        bottom->setVisible(c.keptShown);
        bar->showMessage(QStringLiteral("No receipt printer is set up on this till."));
        QCoreApplication::processEvents();
        const QRect button(bottom->mapTo(host.get(), QPoint()), bottom->size());
        if (c.rises) {
            EXPECT_FALSE(bar->geometry().intersects(button));
            EXPECT_LT(bar->geometry().bottom(), button.top());
        } else {
            EXPECT_EQ(bar->geometry().bottom(), host->height() - 1 - 16) << "at the bottom";
        }
        EXPECT_GE(bar->geometry().top(), 0);
    }
}

} // namespace
} // namespace pos::test
