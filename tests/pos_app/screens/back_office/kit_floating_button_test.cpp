// The floating button of a module screen: its icon is drawn in the button's text colour, in
// either theme and after the theme changes under it.
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"

#include <QCoreApplication>
#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace pos::test {
namespace {

using app::AppTheme;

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
        const AppTheme shown = themeNamed(c.thenDark.value_or(c.dark));
        if (c.thenDark) {
            applyTheme(shown, screen);
            QCoreApplication::processEvents();
        }

        // The middle of the button is the crossing of the plus's two strokes.
        const QImage picture = button->grab().toImage();
        const QPoint middle = button->rect().center();
        EXPECT_EQ(picture.pixelColor(middle), app::argb(shown.colors.onPrimary));
        EXPECT_EQ(picture.pixelColor(3, middle.y()), app::argb(shown.colors.primary));
    }
}

} // namespace
} // namespace pos::test
