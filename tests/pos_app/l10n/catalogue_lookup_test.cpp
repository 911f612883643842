// Choosing the catalogue of a language, and what every catalogue holds.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/l10n/app_localizations_ar.h"
#include "pos_app/l10n/app_localizations_es.h"
#include "pos_app/l10n/message_table.h"
#include "pos_app/l10n/ui_language.h"

#include <QApplication>
#include <QWidget>
#include <gmock/gmock.h>

#include <vector>

namespace pos::test {
namespace {

using app::AppLocalizations;
using app::lookupAppLocalizations;
using testing::StartsWith;

// Builds one catalogue per supported code, in the order supportedLanguages() gives them. The
// content tests below loop over this result, so a language added to that list is covered by them
// without further edits.
std::vector<AppLocalizations> allCatalogues()
{
    std::vector<AppLocalizations> catalogues;
    for (const QString& code : app::supportedLanguages())
        catalogues.push_back(lookupAppLocalizations(QLocale(code)));
    return catalogues;
}

TEST(CatalogueLookup, ChoosesByLanguageCodeAlone)
{
    // QStringList equality compares by position, so this fixes the order of the codes as well as
    // their number. Adding a language means extending this list.
    EXPECT_EQ(app::supportedLanguages(),
              QStringList({"ar", "en", "es", "fr", "hi", "pt", "ru", "tr", "ur", "zh"}));
    // The region plays no part: en_US, zh_TW and pt_BR each reach the one catalogue of their
    // language.
    EXPECT_EQ(lookupAppLocalizations(QLocale("en_US")).localeName(), u"en");
    EXPECT_EQ(lookupAppLocalizations(QLocale("zh_TW")).localeName(), u"zh");
    EXPECT_EQ(lookupAppLocalizations(QLocale("pt_BR")).localeName(), u"pt");
    EXPECT_TRUE(app::isSupported(QLocale("en_US")));
    EXPECT_TRUE(app::isSupported(QLocale("zh_TW")));
    EXPECT_FALSE(app::isSupported(QLocale("de_DE")));
    // Written with try and catch, not EXPECT_THROW, because the text of the error is checked too.
    // FAIL() ends the test when nothing is thrown.
    try {
        lookupAppLocalizations(QLocale("de_DE"));
        FAIL() << "German has no catalogue";
    } catch (const app::UnsupportedLocaleError& error) {
        // Only the beginning is fixed, so the message may go on. The locale is quoted with its
        // region, "de_DE", although the lookup ignores regions.
        EXPECT_THAT(error.what(),
                    StartsWith("AppLocalizations.delegate failed to load "
                               "unsupported locale \"de_DE\""));
    }
}

TEST(CatalogueLookup, ResolvesTheUiLanguage)
{
    // No value in `chosen` means that no language was stored. The `system` entries are hyphenated
    // language tags in order of preference.
    struct Case {
        std::optional<QString> chosen;
        QStringList system;
        const char16_t* expected;
    };
    // A stored code that has a catalogue wins over the system list; otherwise the first system
    // entry with a catalogue decides. With de-DE, ru-RU, ar-EG the German entry is passed over and
    // Russian is taken, although Arabic would also match.
    const Case cases[] = {
        {"fr", {"de-DE", "ar-EG"}, u"fr"},
        {std::nullopt, {"de-DE", "ru-RU", "ar-EG"}, u"ru"},
        {std::nullopt, {"zh-Hant-TW"}, u"zh"},
        {std::nullopt, {"de-DE", "ja-JP"}, u"en"}, // none of the ten: English, never a refusal
        {std::nullopt, {}, u"en"},
        {"xx", {"ur-PK"}, u"ur"}, // a stored code without a catalogue follows the system
        {"", {"es-MX"}, u"es"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::resolveUiLanguage(c.chosen, c.system), QStringView(c.expected));
    EXPECT_TRUE(app::isRightToLeft(u"ar"));
    EXPECT_TRUE(app::isRightToLeft(u"ur"));
    EXPECT_FALSE(app::isRightToLeft(u"zh"));
}

TEST(CatalogueLookup, WidgetsTakeTheCatalogueOfTheirLocale)
{
    app::UiLanguage language;
    // Installed before the widget is made: the widget gets no locale of its own, yet it must
    // report Arabic, and the layout direction of the whole application must turn.
    language.install(QStringLiteral("ar"));
    EXPECT_TRUE(language.hasQtTexts());
    QWidget widget;
    EXPECT_EQ(AppLocalizations::of(&widget).localeName(), u"ar");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    language.install(QStringLiteral("hi"));
    EXPECT_FALSE(language.hasQtTexts()); // Qt ships no Hindi texts of its own
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    // A locale set on the widget itself outranks the installed language: this widget answers in
    // Spanish while the application stays Hindi.
    widget.setLocale(QLocale("es_ES"));
    EXPECT_EQ(AppLocalizations::of(&widget).languageName(), u"Español");
    // A refused language must leave the previous one in force, so current() is still Hindi after
    // the throw.
    EXPECT_THROW(language.install(QStringLiteral("de")), app::UnsupportedLocaleError);
    EXPECT_EQ(language.current(), u"hi");
    // The layout direction belongs to the one application that all tests of the run share, so the
    // test ends in English.
    language.install(QStringLiteral("en"));
}

// Every message of every catalogue gives a text for every kind of argument.
TEST(CatalogueContent, EveryKeyHasATextInEveryLanguage)
{
    for (const AppLocalizations& l : allCatalogues()) {
        for (std::size_t i = 0; i < app::messageCount; ++i) {
            // The index doubles as the MessageId in the cast below, which holds only while the ids
            // run from 0 in the order of this table.
            const app::MessageInfo& info = app::messageInfos[i];
            // The counts reach the different plural categories: 3 is few in Arabic and Russian, 5
            // is many in Russian, 11 is many in Arabic, 21 is one in Russian, 100 is other in
            // Arabic, and a million is many in Spanish, French and Portuguese.
            for (const std::int64_t count : {0, 1, 2, 3, 5, 11, 21, 100, 1'000'000}) {
                std::vector<app::MessageArg> args;
                for (std::size_t p = 0; p < info.paramCount; ++p)
                    args.push_back(info.paramKinds[p] == 'i' ? app::MessageArg(count)
                                                             : app::MessageArg(QStringView(u"")));
                const QString text = l.formatMessage(static_cast<app::MessageId>(i), args);
                // Trimmed first, so a text made only of spaces fails as well.
                EXPECT_FALSE(text.trimmed().isEmpty())
                    << l.localeName().toStdString() << " " << info.key << " " << count;
                // A negative index means that no parameter selects a plural form, so one pass is
                // enough.
                if (info.countParam < 0)
                    break;
            }
        }
    }
}

TEST(CatalogueContent, TextsKeptAlikeInEveryLanguage)
{
    for (const AppLocalizations& l : allCatalogues()) {
        SCOPED_TRACE(l.localeName().toStdString());
        // The same pattern everywhere; Arabic and Urdu set its price, date and time apart.
        const auto figure = [&l](const char16_t* text) {
            const QString figure = QString::fromUtf16(text);
            return app::isRightToLeft(l.localeName()) ? app::nameIsolated(figure) : figure;
        };
        EXPECT_EQ(l.apiErrorOwnerMissing(), u"This business has no owner account.");
        EXPECT_EQ(l.navSearchShortcut(), u"Ctrl K");
        EXPECT_EQ(l.connectionUsb(), u"USB");
        // Only the price is wrapped. The quantity stands bare even in Arabic and Urdu, as do the
        // register name, role and email below.
        EXPECT_EQ(l.lineQuantity({.quantity = u"1.5", .price = u"2.00"}),
                  QStringLiteral("1.5 × ") + figure(u"2.00"));
        EXPECT_EQ(l.saleSubtitle({.registerName = u"R", .date = u"D", .time = u"T"}),
                  QStringLiteral("R · ") + figure(u"D") + u' ' + figure(u"T"));
        EXPECT_EQ(l.teamMemberLine({.role = u"Owner", .email = u"a@b"}), u"Owner · a@b");
        EXPECT_TRUE(l.apiErrorReclassificationPlatformOnly().contains(u"Brenvik"));
    }
    EXPECT_EQ(app::AppLocalizationsEs().apiErrorReclassificationPlatformOnly(),
              u"Solo Brenvik puede cambiar un medicamento con receta, restringido o controlado a "
              u"venta libre. Contacte con soporte indicando el motivo.");
}

// The "+" of the product name would be drawn before it in a right-to-left line.
TEST(CatalogueContent, RightToLeftTextsIsolateTheProductName)
{
    const app::AppLocalizationsAr ar;
    EXPECT_EQ(ar.accountSignInTitle(), u"تسجيل الدخول إلى \u2066Rovalen+\u2069");
    // The text names the product twice, and each mention needs its own pair of marks.
    EXPECT_EQ(ar.cameraPermission().count(u"\u2066Rovalen+\u2069"), 2);
    EXPECT_TRUE(
        ar.dataNewerVersion().contains(u"\u2066Rovalen+\u2069")); // English until translated
    const auto isolated = lookupAppLocalizations(QLocale("ur")).welcomeTitle();
    EXPECT_TRUE(isolated.contains(u"\u2066Rovalen+\u2069"));
    // A left-to-right line already draws the "+" after the name, so French carries no marks.
    EXPECT_FALSE(lookupAppLocalizations(QLocale("fr")).accountSignInTitle().contains(u'\u2066'));
}

} // namespace
} // namespace pos::test
