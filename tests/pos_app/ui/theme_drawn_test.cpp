// Widgets the theme draws alone: the style sheet never polishes them, whether it is the window's
// or the application's, while the widgets beside them are styled as ever.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/theme/theme_style.h"
#include "pos_app/ui/theme_drawn.h"
#include "pos_app/ui/themed_text.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace pos::test {
namespace {

using namespace pos::app;

TEST(ThemeDrawnTest, TheStyleSheetPolishesOnlyTheWidgetsBesideIt)
{
    const AppTheme theme = AppTheme::light(brandingProvider());
    for (const bool sheetOfTheApplication : {false, true}) {
        SCOPED_TRACE(sheetOfTheApplication ? "the application's sheet" : "the window's sheet");
        auto window = std::make_unique<QWidget>();
        if (sheetOfTheApplication)
            qApp->setStyleSheet(themeStyleSheet(theme));
        else
            applyTheme(theme, *window);
        auto* column = new QVBoxLayout(window.get());
        auto* drawn = new ThemedText(QStringLiteral("Drawn"), TextRole::bodyLarge,
                                     ColorRef::role(&ColorScheme::onSurface), window.get());
        drawnByThemeAlone(*drawn);
        auto* styled = new ThemedText(QStringLiteral("Styled"), TextRole::bodyLarge);
        auto* button = new QPushButton(QStringLiteral("Act"));
        column->addWidget(drawn);
        column->addWidget(styled);
        column->addWidget(button);
        window->show();
        QCoreApplication::processEvents();

        EXPECT_TRUE(drawn->testAttribute(Qt::WA_WState_Polished));
        EXPECT_FALSE(drawn->testAttribute(Qt::WA_StyleSheet));
        EXPECT_TRUE(styled->testAttribute(Qt::WA_StyleSheet));
        EXPECT_TRUE(button->testAttribute(Qt::WA_StyleSheet));
        // What it shows names its colour, the one the sheet gives the text beside it.
        EXPECT_EQ(drawn->textColor(), styled->textColor());
        EXPECT_EQ(drawn->textColor(), theme.color(&ColorScheme::onSurface));
        window.reset();
        qApp->setStyleSheet(QString());
    }
}

} // namespace
} // namespace pos::test
