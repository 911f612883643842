// The language setting on a real database: the page's rows and which one is marked, what is
// stored, and the whole running window following a choice at once, shown on the real root view.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/hardware/language_settings_screen.h"
#include "pos_app/screens/settings/settings_screen.h"
#include "pos_app/shell/failure_teller.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/vantaro_app.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <gmock/gmock.h>

#include <QApplication>

namespace pos::test {
namespace {

using Language = app::AsyncValue<std::optional<QString>>;

// The name each language gives itself, keyed by the code that ends its row's object name: "fr"
// belongs to "language-fr". The size check against `supportedLanguages()` fails when a language is
// added there without an entry here.
const std::pair<const char*, const char*> ownNames[] = {
    {"ar", "العربية"}, {"en", "English"},   {"es", "Español"}, {"fr", "Français"},
    {"hi", "हिन्दी"},   {"pt", "Português"}, {"ru", "Русский"}, {"tr", "Türkçe"},
    {"ur", "اردو"},    {"zh", "简体中文"},
};

class LanguageSettingsTest : public StateTest {
protected:
    LanguageSettingsTest() { app::installFailureTeller(providers); } // as the shell does
    // The default locale is process-wide, and a test here switches it to Arabic, so English is put
    // back for whatever test runs next.
    ~LanguageSettingsTest() override { QLocale::setDefault(QLocale(QStringLiteral("en"))); }

    // A second call replaces the window of the first, so one test can show the page under several
    // locales. The direction is not derived from the default locale; the caller passes the one
    // that fits it.
    void show(Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        m_window = std::make_unique<ScreenWindow>(QSize(760, 1000), direction);
        m_window->hold(new app::LanguageSettingsScreen(providers));
    }
    ScreenWindow& window() { return *m_window; }
    // An empty code gives the bare name "language-", which is the row for the device's own
    // language.
    QAbstractButton* row(const QString& code)
    {
        return window().find<QAbstractButton>(QStringLiteral("language-") + code);
    }
    // The codes of the marked rows; "" is the device's own language.
    QStringList marked()
    {
        QStringList codes;
        // The prefix "language-" is nine characters long, so `mid(9)` turns "language-fr" into
        // "fr" and "language-" into an empty string.
        for (auto* button : window().window().findChildren<QAbstractButton*>())
            if (button->objectName().startsWith(QStringLiteral("language-")) && button->isChecked())
                codes << button->objectName().mid(9);
        return codes;
    }
    // `std::nullopt` means that no language is stored, and the device's own language applies.
    const std::optional<QString>& choice() { return settled(app::languageProvider); }

    EnglishLocale locale;

private:
    std::unique_ptr<ScreenWindow> m_window;
};

TEST_F(LanguageSettingsTest, WithNothingStoredTheDevicesLanguageIsMarked)
{
    EXPECT_EQ(choice(), std::nullopt);
    show();
    // The expected list holds one element, the empty code. An empty list would instead mean that
    // no row is marked at all.
    EXPECT_EQ(marked(), QStringList{QString()});
    EXPECT_EQ(static_cast<app::ChoiceTile*>(row({}))->title(), english().languageSystem());
}

TEST_F(LanguageSettingsTest, ADeprecatedStoredCodeReadsCanonicalAndMarksNoRow)
{
    // The code goes straight into the database, past the page and before this test first reads the
    // provider. "iw" is the old language code for Hebrew and "he" the current one, so the
    // conversion happens on reading.
    awaitTask(app::DeviceValueAccess::setValue(db(), "language", "iw"));
    EXPECT_EQ(choice(), QStringLiteral("he"));
    show();
    // Hebrew has no row, and the row for the device's own language stays unmarked too, because a
    // choice does exist.
    EXPECT_TRUE(marked().isEmpty());
}

TEST_F(LanguageSettingsTest, EveryLanguageIsNamedInItsOwnLanguageUnderEnglishAndArabic)
{
    for (const auto& [language, direction] :
         {std::pair{"en", Qt::LeftToRight}, std::pair{"ar", Qt::RightToLeft}}) {
        SCOPED_TRACE(language);
        // Set before `show`, so that the page is built under this locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        show(direction);
        QStringList order;
        for (auto* tile : window().window().findChildren<app::ChoiceTile*>())
            order << tile->objectName();
        // The device's row comes first and Arabic second under both locales, so the order does not
        // depend on the language of the page. The total of 11 is that row plus the ten languages.
        EXPECT_EQ(order.mid(0, 2), (QStringList{"language-", "language-ar"}));
        EXPECT_EQ(order.size(), 11);
        // Only the device's row has a translated title. The names checked in the loop below stay
        // the same under both locales.
        EXPECT_EQ(
            static_cast<app::ChoiceTile*>(row({}))->title(),
            app::lookupAppLocalizations(QLocale(QString::fromLatin1(language))).languageSystem());
        for (const auto& [code, name] : ownNames)
            EXPECT_EQ(static_cast<app::ChoiceTile*>(row(QString::fromLatin1(code)))->title(),
                      QString::fromUtf8(name))
                << code;
    }
    EXPECT_EQ(app::supportedLanguages().size(), std::ssize(ownNames));
}

TEST_F(LanguageSettingsTest, AFailingWriteKeepsTheChoiceAndIsReported)
{
    // The trigger makes SQLite itself refuse the insert, so the failure comes up through the real
    // write path. It is limited to the key 'language', which leaves other device values writable.
    exec("CREATE TRIGGER refuse_language BEFORE INSERT ON device_values "
         "WHEN NEW.key = 'language' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    show();
    ASSERT_EQ(choice(), std::nullopt);
    row(QStringLiteral("fr"))->click();
    // The click only starts the write. The message is the sign that it has failed, so the checks
    // that nothing changed must come after this wait.
    processEventsUntil([&] { return !app::SnackBar::of(&window().window())->message().isEmpty(); });
    EXPECT_EQ(app::SnackBar::of(&window().window())->message(), english().unexpectedError());
    // The mark follows the stored choice, not the click: "fr" was pressed, yet the device's row is
    // still the marked one.
    EXPECT_EQ(marked(), QStringList{QString()});
    EXPECT_EQ(choice(), std::nullopt);
    EXPECT_EQ(deviceText("language"), std::nullopt);
}

// A cashier's till at "/settings" in the root view, on the stored language of the database.
class LanguageInTheWindowTest : public StateTest {
protected:
    // Reports the device as ready at once, so the window can get to its pages without any setup of
    // the device.
    class ReadyStage : public app::DeviceStageNotifier {
    public:
        QCoro::Task<app::DeviceStage> build() override { co_return app::DeviceStage::ready; }
    };

    LanguageInTheWindowTest()
    {
        // With no stored choice the window follows this list, so the tests expect "en" whatever
        // the language of the machine they run on.
        providers.overrideWith(app::systemLanguagesProvider,
                               app::Provider<QStringList>(
                                   [](app::Ref) { return QStringList{QStringLiteral("en-US")}; }));
        providers.overrideWith(app::deviceStageProvider,
                               app::AsyncNotifierProvider<app::DeviceStageNotifier>(
                                   [] { return std::make_unique<ReadyStage>(); }));
        providers.overrideWith(app::syncControllerProvider,
                               app::NotifierProvider<app::SyncController>(
                                   [] { return std::make_unique<StillSyncController>(); }));
        providers.overrideWith(
            app::supportButtonProvider,
            app::FutureProvider<app::SupportSettings>(
                [](app::Ref) -> QCoro::Task<app::SupportSettings> { co_return std::nullopt; }));
        // The stream delivers one open shift and ends, so the window sees a shift without any row
        // in the database.
        providers.overrideWith(
            app::openShiftProvider,
            app::StreamProvider<std::optional<app::Shift>>(
                [](app::Ref, app::StreamSink<std::optional<app::Shift>> sink) -> QCoro::Task<> {
                    sink.add(app::Shift("s1", "a1", 1, "u1", 0, app::DateTime(), std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt));
                    co_return;
                }));
        // The registered screens, and the hub, whose own registration is not this test's.
        app::ScreenTable table = app::Providers().read(app::screenTableProvider);
        // The table was read from a separate, temporary provider container, so it holds the
        // registered defaults. This changes a copy, which the override below captures by value.
        table.factories[QStringLiteral("settings")] = app::construct<app::SettingsScreen>;
        providers.overrideWith(
            app::screenTableProvider,
            app::Provider<app::ScreenTable>([table](app::Ref) { return table; }));
        app::installScreenParts(providers);
        providers.notifier(app::staffSessionProvider)
            .setState(
                app::StaffSession{.userId = "u1", .name = "Amira", .role = "cashier", .token = {}});
    }
    // The window goes first, while the inherited `providers` it was built on still exist.
    // Deletions that were only posted are then carried out by hand, since no event loop runs here
    // to do it.
    ~LanguageInTheWindowTest() override
    {
        m_root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From here on the settings are process-wide ones that outlive the window. Left as they
        // are, a French or right-to-left state would leak into the next test.
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        QApplication::setLayoutDirection(Qt::LeftToRight);
        core::MoneyFormat::replaceCurrent(core::MoneyFormat{});
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    // The window is built on the first call, after the constructor has put all overrides in place.
    // `find` and `becomes` go through here too, so they would also create it.
    app::VantaroApp& root()
    {
        if (!m_root) {
            m_root = std::make_unique<app::VantaroApp>(providers);
            m_root->resize(1280, 800);
            m_root->show();
        }
        return *m_root;
    }
    // The shown one: a page rebuilt for a new language leaves its old widgets to be deleted.
    template <class W = QWidget>
    W* find(const QString& name)
    {
        // Visibility is asked relative to the root, so a replaced page that is hidden but not yet
        // deleted is passed over even though its widgets bear the same names.
        const auto shown = [&]() -> W* {
            for (W* widget : root().findChildren<W*>(name))
                if (widget->isVisibleTo(&root()))
                    return widget;
            return nullptr;
        };
        // The lookup is repeated after the wait and gives null if nothing suitable is shown by
        // then.
        processEventsUntil([&] { return shown() != nullptr; });
        return shown();
    }
    QString settingsLabel() { return find(QStringLiteral("nav-settings"))->accessibleName(); }
    QString pageTitle()
    {
        auto* page = find(QStringLiteral("language-settings"));
        return page->findChild<app::ThemedText*>(QStringLiteral("settings-page-title"))->text();
    }
    // The language is compared again after the wait, so a change that never came returns false and
    // fails the caller's assertion.
    bool becomes(const QString& language)
    {
        processEventsUntil([&] { return root().languageCode() == language; });
        return root().languageCode() == language;
    }

private:
    std::unique_ptr<app::VantaroApp> m_root;
};

TEST_F(LanguageInTheWindowTest, AChoiceTranslatesTheRunningWindowAtOnceAndTheDeviceRowForgetsIt)
{
    // Looked up directly from the locale, so the expected texts do not depend on what the window
    // is showing.
    const app::AppLocalizations french = app::lookupAppLocalizations(QLocale(QStringLiteral("fr")));
    root();
    providers.read(app::routerProvider)->go(QStringLiteral("/settings"));
    find<QAbstractButton>(QStringLiteral("settings-section-language"))->click();
    ASSERT_NE(find(QStringLiteral("language-settings")), nullptr);
    EXPECT_EQ(settingsLabel(), english().navSettings());
    EXPECT_EQ(pageTitle(), english().languageTitle());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("language-"))->isChecked());

    std::vector<bool> loading;
    // Listening starts once the page is up, so the first load is not recorded, and it covers both
    // choices below.
    const app::Subscription watch = providers.listen(app::languageProvider, [&] {
        loading.push_back(providers.read(app::languageProvider).isLoading());
    });
    find<QAbstractButton>(QStringLiteral("language-fr"))->click();
    ASSERT_TRUE(becomes(QStringLiteral("fr")));
    EXPECT_EQ(deviceText("language"), "fr");
    EXPECT_EQ(settingsLabel(), french.navSettings());
    EXPECT_EQ(find(QStringLiteral("settings-section-language"))->accessibleName(),
              french.languageTitle());
    EXPECT_EQ(pageTitle(), french.languageTitle());
    EXPECT_EQ(find<app::ChoiceTile>(QStringLiteral("language-"))->title(), french.languageSystem());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("language-fr"))->isChecked());
    EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("language-"))->isChecked());

    find<QAbstractButton>(QStringLiteral("language-"))->click();
    // The stored row is gone, so "en" can only come from the overridden system languages, "en-US".
    ASSERT_TRUE(becomes(QStringLiteral("en")));
    EXPECT_EQ(deviceText("language"), std::nullopt); // removed, never stored empty
    EXPECT_EQ(settingsLabel(), english().navSettings());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("language-"))->isChecked());
    // Each choice publishes the new language without going back to loading, which would show
    // the gate's loading page; how often the same value is published again is not the point.
    EXPECT_GE(loading.size(), 2u);
    // `Each` also holds for an empty list, so the size check above is what proves that both
    // choices were published.
    EXPECT_THAT(loading, testing::Each(false));
}

} // namespace
} // namespace pos::test
