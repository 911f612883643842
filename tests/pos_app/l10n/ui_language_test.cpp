// Installing a UI language: default locale, writing direction, Qt's own texts, widgets told.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/ui_language.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::UiLanguage;

// Counts the LanguageChange events that reach the widget, so a test can tell how many times one
// install notifies a window.
class LanguageChangeCounter : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        // The base handler still gets each event, whatever its type, so QWidget reacts to changes
        // as usual.
        QWidget::changeEvent(event);
    }
};

TEST(UiLanguage, WidgetsFollowTheInstalledLanguage)
{
    UiLanguage language;
    language.install(QStringLiteral("fr"));
    // Built after the French install, so the Arabic one alone must bring the count to 1.
    LanguageChangeCounter window;
    QWidget child(&window);
    window.show();
    language.install(QStringLiteral("ar"));
    // Asked through the child, which must see the language too.
    EXPECT_EQ(app::AppLocalizations::of(&child).localeName(), u"ar");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window.changes, 1);
    language.install(QStringLiteral("en"));
    EXPECT_EQ(app::AppLocalizations::of(&child).localeName(), u"en");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace pos::test
