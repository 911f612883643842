// The notice's action buttons: the ones drawn on the notice's own background take its text
// colour; a button filled with a colour of its own keeps its own text colour on it.
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_tone.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

using namespace pos::app;

TEST(VaNotice, ButtonsOnTheNoticeTakeItsColourAndFilledOnesKeepTheirOwn)
{
    struct Case {
        const char* variant;
        std::function<QColor(const AppTheme&, const QColor& toneText)> expected;
    };
    // The first two entries expect a text colour of the theme itself and ignore toneText; the last
    // two expect exactly the colour the notice's tone resolves to.
    const Case cases[] = {
        {"filled", [](const AppTheme& t, const QColor&) { return argb(t.colors.onPrimary); }},
        {"danger", [](const AppTheme& t, const QColor&) { return argb(t.colors.onError); }},
        {"outlined", [](const AppTheme&, const QColor& toneText) { return toneText; }},
        {"text", [](const AppTheme&, const QColor& toneText) { return toneText; }},
    };
    for (const AppTheme& theme :
         {AppTheme::light(brandingProvider()), AppTheme::dark(brandingProvider())}) {
        // The window lives for one round of the loop. Its layout makes the notice its child, so
        // the notice is destroyed with it before the next theme starts.
        QWidget window;
        applyTheme(theme, window);
        auto* actions = new QWidget;
        auto* line = new QHBoxLayout(actions);
        std::vector<QPushButton*> buttons;
        for (const Case& c : cases) {
            buttons.push_back(new QPushButton(QString::fromLatin1(c.variant)));
            // The variant is a dynamic property, set before the notice is built around the button,
            // so it is already in place whenever the theme or the notice looks at it.
            buttons.back()->setProperty("variant", QString::fromLatin1(c.variant));
            line->addWidget(buttons.back());
        }
        auto* notice = new VaNotice({.message = QStringLiteral("Waiting for approval"),
                                     .tone = VaTone::warning,
                                     .action = actions});
        (new QVBoxLayout(&window))->addWidget(notice);
        window.show();
        // Delivers the events that showing the window posted, so the palettes below are read only
        // after those were handled.
        QCoreApplication::processEvents();

        // Resolved from the themed notice instead of written as a fixed colour, so the same
        // expectation serves the light and the dark theme.
        const QColor toneText = resolveToneColors(notice, VaTone::warning).second;
        // buttons was filled by walking cases, so index i pairs a button with its own expectation.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(cases[i].variant);
            EXPECT_EQ(buttons[i]->palette().color(QPalette::ButtonText),
                      cases[i].expected(theme, toneText));
        }
    }
}

// A lone button given as the action is tinted as well.
TEST(VaNotice, ALoneOutlinedActionTakesTheNoticeColour)
{
    QWidget window;
    applyTheme(AppTheme::dark(brandingProvider()), window);
    auto* button = new QPushButton(QStringLiteral("Retry"));
    button->setProperty("variant", QStringLiteral("outlined"));
    auto* notice = new VaNotice(
        {.message = QStringLiteral("Offline"), .tone = VaTone::warning, .action = button});
    (new QVBoxLayout(&window))->addWidget(notice);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::ButtonText),
              resolveToneColors(notice, VaTone::warning).second);
}

} // namespace
} // namespace pos::test
