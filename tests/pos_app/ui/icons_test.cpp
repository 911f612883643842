// The app's icon set: every icon draws inside its grid, those that name a side turn round right to
// left, and a tinted icon kept for reuse is never shown in a colour or size it was not asked for.
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace pos::app {
namespace {

constexpr int side = 48;

QImage drawn(Icon icon, IconWeight weight, Qt::LayoutDirection direction)
{
    return appIcon(icon, weight, direction).pixmap(side, side).toImage();
}

// Drawn in the middle of a canvas twice its size, so ink off its grid shows instead of being cut.
bool inksOutsideItsSquare(Icon icon, IconWeight weight)
{
    QImage canvas(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        appIcon(icon, weight).paint(&painter, QRect(side / 2, side / 2, side, side));
    }
    const QRect square(side / 2, side / 2, side, side);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!square.contains(x, y) && qAlpha(canvas.pixel(x, y)) != 0)
                return true;
    return false;
}

int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qAlpha(image.pixel(x, y)) != 0;
    return ink;
}

// How far two drawings are apart: a drawing turned round lies at the mirrored place, but its
// edges are smoothed against the pixel grid, so the pixels themselves may differ a little.
long difference(const QImage& a, const QImage& b)
{
    long apart = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            apart += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return apart;
}

bool namesASide(Icon icon)
{
    switch (icon) {
    case Icon::doubleArrowEnd:
    case Icon::doubleArrowStart:
    case Icon::arrowStart:
    case Icon::chevronEnd:
    case Icon::toggleOn:
    case Icon::toggleOff:
        return true;
    default:
        return false;
    }
}

// Every icon, in both weights: a drawing that runs off the 24 x 24 grid (a mistyped coordinate
// in an outline program) is cut at the edge of the button that shows it.
TEST(AppIcons, EachDrawsInsideItsGridAndTurnsRoundOnlyWhenItNamesASide)
{
    // The last icon of the enum; a new one after it must move this.
    constexpr int count = static_cast<int>(Icon::capsLock) + 1;
    for (int i = 0; i < count; ++i) {
        const auto icon = static_cast<Icon>(i);
        for (const IconWeight weight : {IconWeight::regular, IconWeight::bold}) {
            const QImage start = drawn(icon, weight, Qt::LeftToRight);
            const QImage mirrored = drawn(icon, weight, Qt::RightToLeft);
            EXPECT_GT(inkOf(start), side) << "icon " << i;
            EXPECT_FALSE(inksOutsideItsSquare(icon, weight)) << "icon " << i;
            if (namesASide(icon)) {
                EXPECT_LT(difference(mirrored, start.mirrored(true, false)) * 4,
                          difference(mirrored, start))
                    << "icon " << i;
            } else
                EXPECT_EQ(mirrored, start) << "icon " << i;
        }
        EXPECT_NE(drawn(icon, IconWeight::bold, Qt::LeftToRight),
                  drawn(icon, IconWeight::regular, Qt::LeftToRight))
            << "icon " << i;
    }
}

// A tinted picture is kept per icon, pixel size and colour: a theme change that asks for another
// colour, or a row at another size, must not be given the picture drawn for the first.
TEST(AppIcons, ATintedIconIsRedrawnForEachColourAndSize)
{
    const QIcon plus = appIcon(Icon::plus);
    EXPECT_EQ(plus.cacheKey(), appIcon(Icon::plus).cacheKey()) << "the same icon each time";
    EXPECT_NE(plus.cacheKey(), appIcon(Icon::plus, IconWeight::bold).cacheKey());

    const auto paintedAt = [&plus](int size, const QColor& color) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintTintedIcon(painter, plus, QRectF(0, 0, size, size), color);
        return image;
    };
    const struct {
        const char* name;
        int size;
        QColor color;
    } asked[] = {{"first", 24, Qt::red},
                 {"another colour", 24, Qt::blue},
                 {"larger", 40, Qt::blue},
                 {"the first again", 24, Qt::red}};
    for (const auto& a : asked) {
        const QImage image = paintedAt(a.size, a.color);
        // The plus's arms cross at the middle of its square and end 5 of 24 from its edges.
        EXPECT_EQ(image.pixelColor(a.size / 2, a.size / 2).rgb(), a.color.rgb()) << a.name;
        EXPECT_NE(qAlpha(image.pixel(a.size / 2, a.size * 19 / 24 - 1)), 0) << a.name;
        EXPECT_EQ(qAlpha(image.pixel(a.size / 2, a.size * 22 / 24)), 0) << a.name;
    }
}

// The pay button is enabled and disabled at every change of the cart: a new tinted icon each
// time filled Qt's picture cache by megabytes a day.
TEST(AppIcons, AButtonIconIsTintedOncePerColourHoweverOftenItIsEnabled)
{
    QPushButton button;
    QPalette palette = button.palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    button.setPalette(palette);
    setButtonIcon(&button, Icon::plus, 24);
    std::set<qint64> enabledIcons;
    std::set<qint64> disabledIcons;
    for (int i = 0; i < 20; ++i) {
        button.setEnabled(i % 2 == 0);
        (button.isEnabled() ? enabledIcons : disabledIcons).insert(button.icon().cacheKey());
    }
    EXPECT_EQ(enabledIcons.size(), 1u);
    EXPECT_EQ(disabledIcons.size(), 1u);
    EXPECT_NE(*enabledIcons.begin(), *disabledIcons.begin()) << "each state keeps its colour";
}

} // namespace
} // namespace pos::app
