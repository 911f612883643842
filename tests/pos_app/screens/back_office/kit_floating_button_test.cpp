// The icon buttons of the screens (the floating one, the kit's icon buttons, the back arrow):
// their icons are drawn in the button's text colour, in either theme and after the theme changes
// under them.
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/page_back_button.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace pos::test {
namespace {

using app::AppTheme;

// Builds the light or dark theme from the app's branding. The tests use it both to paint a screen
// and to work out the colours they expect, so a change of branding needs no change here. Each test
// applies a theme, shows a button, lets the event loop run and then reads real pixels, in some
// cases again after swapping the theme under the same button.
AppTheme themeNamed(bool dark)
{
    return dark ? AppTheme::dark(app::brandingProvider())
                : AppTheme::light(app::brandingProvider());
}

TEST(KitFloatingButton, ItsPlusTakesTheButtonTextColourInEachTheme)
{
    const struct {
        const char* name;
        bool dark;
        std::optional<bool> thenDark; // the theme put on the shown screen afterwards
    } cases[] = {
        {"light", false, std::nullopt},
        {"dark", true, std::nullopt},
        {"light, then dark", false, true},
        {"dark, then light", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget screen;
        applyTheme(themeNamed(c.dark), screen);
        screen.resize(400, 300);
        QToolButton* button = app::floatingButton(&screen, app::addIcon(), QStringLiteral("Add"),
                                                  QStringLiteral("fab-add"), [] {});
        screen.show();
        QCoreApplication::processEvents();
        // The theme in force when the picture is taken: for "light, then dark" the button is made
        // under light and compared with dark, while without a second theme the first one counts.
        const AppTheme shown = themeNamed(c.thenDark.value_or(c.dark));
        if (c.thenDark) {
            applyTheme(shown, screen);
            QCoreApplication::processEvents();
        }

        // The middle of the button is the crossing of the plus's two strokes.
        const QImage picture = button->grab().toImage();
        // The point is in widget coordinates and the picture in device pixels, so the two agree at
        // a device pixel ratio of 1.
        const QPoint middle = button->rect().center();
        EXPECT_EQ(picture.pixelColor(middle), app::argb(shown.colors.onPrimary));
        // Three pixels in from the left edge, on the middle row, lies outside the plus, so the
        // button's own fill shows there.
        EXPECT_EQ(picture.pixelColor(3, middle.y()), app::argb(shown.colors.primary));
    }
}

TEST(KitFloatingButton, AWideOneShowsItsWholeLabelBesideItsIconInTheScreensEndCorner)
{
    const QString label = QStringLiteral("New purchase order");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QWidget screen;
        // Set before the button is made, so the button is placed under the direction being tested.
        screen.setLayoutDirection(direction);
        applyTheme(themeNamed(false), screen);
        screen.resize(600, 400);
        QToolButton* button = app::wideFloatingButton(&screen, app::addIcon(), label,
                                                      QStringLiteral("po-new"), [] {});
        screen.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(button->text(), label);
        EXPECT_EQ(button->accessibleName(), label);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // A lower bound without any padding: a narrower button could not show the label and icon
        // in full.
        EXPECT_GE(button->width(),
                  button->fontMetrics().horizontalAdvance(label) + button->iconSize().width());
        EXPECT_TRUE(screen.rect().contains(button->geometry()));
        // QRect::right() is the last column inside the rectangle, hence the extra 1. On a screen
        // 600 wide the button ends at column 583, leaving columns 584 to 599 free; from right to
        // left it starts at column 16, leaving 0 to 15 free. Both margins are 16 pixels.
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(button->geometry().right(), screen.width() - 1 - 16);
        else
            EXPECT_EQ(button->geometry().left(), 16);
    }
}

// The colour of the icon's solid strokes as the button shows it; none when it has none.
std::optional<QColor> strokeColour(const QToolButton& button)
{
    // Only fully opaque pixels count, because the blended edges of a stroke have a lower alpha.
    // The first one found, row by row from the top, stands for the whole icon.
    const QImage icon = button.icon().pixmap(button.iconSize()).toImage();
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (icon.pixelColor(x, y).alpha() == 255)
                return icon.pixelColor(x, y);
    // An empty optional equals no colour, so a button with a blank icon fails the comparison
    // instead of passing unnoticed.
    return std::nullopt;
}

TEST(KitIconButtons, TheirIconsTakeTheTextColourInEachThemeAndFollowItsChange)
{
    using Make = QToolButton* (*)();
    const struct {
        const char* name;
        // A plain function pointer, which a lambda without captures converts to. The return types
        // must match exactly, so the back arrow's lambda has to name QToolButton* as its result.
        Make make;
    } buttons[] = {
        {"icon button",
         [] {
             return app::iconButton(app::glyphIcon(app::Glyph::bin), QStringLiteral("Delete"),
                                    QStringLiteral("delete"), [] {});
         }},
        {"back arrow", []() -> QToolButton* { return new app::PageBackButton; }},
    };
    // The default reaches only QLocale objects created later, so it is set before the first button
    // is made. It then holds for the whole process.
    QLocale::setDefault(QLocale(QStringLiteral("en_US"))); // the back arrow's tooltip
    for (const auto& made : buttons) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(made.name) +
                         (dark ? " dark, then light" : " light, then dark"));
            QWidget screen;
            applyTheme(themeNamed(dark), screen);
            QToolButton* button = made.make();
            // The button is made without a parent; from here the screen owns it and deletes it at
            // the end of the round. Changing the parent leaves a widget invisible, hence the
            // show() that follows.
            button->setParent(&screen);
            button->show();
            screen.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(strokeColour(*button), app::argb(themeNamed(dark).colors.onSurface));
            // The same button stays in place, so its icon has to follow the theme without being
            // made again.
            applyTheme(themeNamed(!dark), screen);
            QCoreApplication::processEvents();
            EXPECT_EQ(strokeColour(*button), app::argb(themeNamed(!dark).colors.onSurface));
        }
    }
}

} // namespace
} // namespace pos::test
