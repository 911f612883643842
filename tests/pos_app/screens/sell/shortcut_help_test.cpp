// The key help in every language: each row shows its key in the keyboard's own words and what it
// does whole, the longest description included.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sell/shortcut_help_dialog.h"
#include "pos_app/screens/sell/till_key_map.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace pos::test {
namespace {

TEST(ShortcutHelpTest, EveryRowShowsItsKeyAndWhatItDoesWholeInEveryLanguage)
{
    for (const QString& code : app::supportedLanguages()) {
        SCOPED_TRACE(code.toStdString());
        auto window = std::make_unique<QWidget>();
        applyTheme(app::AppTheme::light(app::brandingProvider()), *window);
        window->setLocale(QLocale(code));
        window->resize(1280, 720);
        window->show();
        const app::AppLocalizations l = app::AppLocalizations::of(window.get());
        auto* dialog = new app::ShortcutHelpDialog(window.get());
        dialog->show();
        QApplication::processEvents();
        const auto help = app::tillKeyHelp(l);
        for (std::size_t n = 0; n < help.size(); ++n) {
            const QString row = QStringLiteral("shortcut-") + QString::number(n);
            auto* does = dialog->findChild<app::ThemedText*>(row + QStringLiteral("-does"));
            ASSERT_TRUE(does) << row.toStdString();
            EXPECT_EQ(does->text(), help[n].does);
            EXPECT_TRUE(does->showsWholeText())
                << help[n].keys.toStdString() << ": " << does->text().toStdString() << " in "
                << does->width() << "x" << does->height();
        }
        dialog->close();
        delete dialog;
    }
}

// Keyboards print some keys' names in their own language; the help and the buttons' caps say
// them so, and the keys that are figures or letters stay as they are.
TEST(ShortcutHelpTest, KeyNamesAreTheKeyboardsOwnWords)
{
    struct Case {
        const char* language;
        const char16_t* remove;
        const char16_t* escape;
        const char16_t* enter;
    };
    for (const Case& c :
         {Case{"en", u"Delete", u"Esc", u"Enter"}, Case{"fr", u"Suppr", u"Échap", u"Entrée"},
          Case{"es", u"Supr", u"Esc", u"Intro"}, Case{"ar", u"Delete", u"Esc", u"Enter"}}) {
        SCOPED_TRACE(c.language);
        const app::AppLocalizations l =
            app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        const auto help = app::tillKeyHelp(l);
        ASSERT_EQ(help.size(), 15u);
        EXPECT_EQ(help[2].keys, u"+ \u2212");
        EXPECT_EQ(help[3].keys, QStringView(c.remove));
        EXPECT_EQ(help[11].keys, u"Ctrl+L");
        EXPECT_EQ(help[12].keys, QStringView(c.escape));
        EXPECT_EQ(help[13].keys, QStringView(c.enter));
        EXPECT_EQ(app::tillKeyCap(l, app::TillKey::removeLine), QStringView(c.remove));
        EXPECT_EQ(app::tillKeyCap(l, app::TillKey::hold), u"F4");
    }
}

} // namespace
} // namespace pos::test
