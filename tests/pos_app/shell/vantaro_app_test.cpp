// The root view: its title, its language (chosen, else the system's, else English), what a
// language sets for money and the server, right to left, and the theme following the system.
#include "pos_app/api/request_globals.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/shell/desktop_features.h"
#include "pos_app/shell/pos_gate.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/shell/vantaro_app.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/theme/system_appearance.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_core/money.h"
#include "tests/pos_app/shell/shell_state_fixture.h"
#include "tests/pos_app/state/state_fixture.h"

#include <QApplication>
#include <QPalette>

namespace pos::test {
namespace {

using Language = app::AsyncValue<std::optional<QString>>;

// Puts back what the root view sets for the whole process.
void restoreProcessDefaults()
{
    // Everything set here belongs to the process, not to a widget. Without the reset, a test that
    // ended in Arabic or French would leave its layout direction or money format to the next one.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    core::MoneyFormat::replaceCurrent(core::MoneyFormat{});
    app::setRequestLocale(std::nullopt);
    app::overrideSystemPrefersDark(std::nullopt);
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

class VantaroAppTest : public ShellStateTest {
public:
    // Fixes the system's languages, so the results do not depend on the machine running the tests.
    // A test that needs others overrides them again before its first root().
    VantaroAppTest() { useSystemLanguages({QStringLiteral("en-US")}); }
    ~VantaroAppTest() override
    {
        // The view goes first, while the base fixture's providers still exist. The process
        // defaults come last, so that nothing the view does while it is being torn down can
        // overwrite them. Deleting is harmless if no test step built the view.
        delete m_app;
        settle();
        restoreProcessDefaults();
    }
    void useSystemLanguages(QStringList languages)
    {
        providers.overrideWith(
            app::systemLanguagesProvider,
            app::Provider<QStringList>([languages](app::Ref) { return languages; }));
    }
    // Builds the view on first use, which leaves a test room to set overrides and the device stage
    // beforehand. Later calls return the same view, after settling whatever the previous step left
    // pending.
    app::VantaroApp& root()
    {
        if (!m_app) {
            m_app = new app::VantaroApp(providers);
            m_app->resize(1280, 800);
            m_app->show();
        }
        settle();
        return *m_app;
    }
    void choose(const QString& language)
    {
        // Sets the provider's state directly, without going through the stored value; reading that
        // is covered by the fixture at the end.
        providers.notifier(app::languageProvider).setState(Language::data(language));
        settle();
    }

    app::VantaroApp* m_app = nullptr;
};

TEST_F(VantaroAppTest, TheTitleIsTheSameInEveryLanguage)
{
    root();
    for (const QString& language : app::supportedLanguages()) {
        choose(language);
        EXPECT_EQ(root().languageCode(), language);
        EXPECT_EQ(root().windowTitle(), QStringLiteral("Rovalen+"));
    }
}

TEST_F(VantaroAppTest, AnotherLanguageChangesTheServerLocaleAndMoneyAtOnce)
{
    root();
    EXPECT_EQ(app::requestLocale(), QStringLiteral("en"));
    // The amount is in hundredths, so 123456 is 1,234.56.
    EXPECT_EQ(core::formatMoney(123456), "1,234.56");
    // A QPointer turns null when its object is deleted. Had the tree been rebuilt, the last check
    // would compare the new gate with null and fail, even if the new one reused the old address.
    QPointer<app::PosGate> gate = root().gate();
    choose(QStringLiteral("fr"));
    EXPECT_EQ(app::requestLocale(), QStringLiteral("fr"));
    EXPECT_EQ(core::MoneyFormat::current().decimal, ',');
    // Five bytes precede the decimal sign: the 1, a separator and 234. Cutting them off checks the
    // comma and the cents without fixing which separator French uses.
    EXPECT_EQ(core::formatMoney(123456).substr(5), ",56");
    EXPECT_EQ(root().gate(), gate.data()); // no restart: the same tree
}

TEST_F(VantaroAppTest, WithoutAChoiceTheFirstSupportedSystemLanguageDecides)
{
    // German is not supported and is skipped, so Turkish decides because it comes before Arabic.
    // The region is dropped on the way: tr-TR gives tr.
    useSystemLanguages({QStringLiteral("de-DE"), QStringLiteral("tr-TR"), QStringLiteral("ar")});
    EXPECT_EQ(root().languageCode(), QStringLiteral("tr"));
    choose(QStringLiteral("pt"));
    EXPECT_EQ(root().languageCode(), QStringLiteral("pt"));
}

TEST_F(VantaroAppTest, WithoutAChoiceOrASupportedSystemLanguageTheUiIsEnglish)
{
    useSystemLanguages({QStringLiteral("de-DE"), QStringLiteral("ja-JP")});
    EXPECT_EQ(root().languageCode(), QStringLiteral("en"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(app::requestLocale(), QStringLiteral("en"));
}

TEST_F(VantaroAppTest, ArabicAndUrduAreRightToLeft)
{
    root();
    for (const auto& [language, direction] :
         {std::pair{"ar", Qt::RightToLeft}, std::pair{"ur", Qt::RightToLeft},
          std::pair{"en", Qt::LeftToRight}}) {
        // English comes last on purpose in this list: the direction must also turn back after two
        // right-to-left languages.
        choose(QString::fromLatin1(language));
        EXPECT_EQ(root().gate()->layoutDirection(), direction) << language;
    }
}

TEST_F(VantaroAppTest, TheTreeIsTheFeaturesAroundTheGateWithSupportAbove)
{
    // Set before the view is built, so the gate's row is settled for an unpaired device from the
    // start.
    setStage(app::DeviceStage::unpaired);
    root();
    ASSERT_NE(root().desktopFeatures(), nullptr);
    EXPECT_EQ(root().desktopFeatures()->child(), root().gate());
    EXPECT_EQ(root().gate()->row(), app::PosGate::Row::accountGate);
    ASSERT_NE(root().supportButton(), nullptr);
    EXPECT_EQ(root().supportButton()->parentWidget(), &root());
    // Drawn above the gate: the later sibling.
    EXPECT_GT(root().children().indexOf(root().supportButton()),
              root().children().indexOf(root().desktopFeatures()));
    // The till pages below it find the shell's parts.
    std::unique_ptr<QWidget> part(
        app::makeScreenPart(QString::fromLatin1(app::screen_part::syncProblems), providers));
    // The factory returns a plain QWidget, so the cast is what proves that the name leads to the
    // sync problems section.
    EXPECT_NE(qobject_cast<app::SyncProblems*>(part.get()), nullptr);
}

TEST_F(VantaroAppTest, TheThemeFollowsTheSystem)
{
    // In place before the first root(), so this checks the theme the view starts with; the second
    // half checks a change while it runs.
    app::overrideSystemPrefersDark(true);
    EXPECT_TRUE(root().darkTheme());
    app::overrideSystemPrefersDark(false);
    // Changing the override sends no event, so the test delivers the one that makes the view look
    // at the system's setting again.
    QEvent change(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&root(), &change);
    EXPECT_FALSE(root().darkTheme());
    // The light theme must reach the application's palette too, not just the view's own flag.
    EXPECT_GT(qApp->palette().color(QPalette::Window).lightnessF(), 0.5);
}

// The chosen language read from the real database.
class VantaroAppStoredLanguageTest : public StateTest {
protected:
    ~VantaroAppStoredLanguageTest() override
    {
        delete m_app;
        // Delivers pending deferred deletions while the base fixture's database and providers are
        // still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restoreProcessDefaults();
    }
    app::VantaroApp* m_app = nullptr;
};

TEST_F(VantaroAppStoredLanguageTest, TheStoredLanguageIsUsedOnceRead)
{
    providers.overrideWith(
        app::supportButtonProvider,
        app::FutureProvider<app::SupportSettings>(
            [](app::Ref) -> QCoro::Task<app::SupportSettings> { co_return std::nullopt; }));
    providers.overrideWith(app::screenTableProvider, app::Provider<app::ScreenTable>([](app::Ref) {
                               return app::ScreenTable{};
                           }));
    // The system's language is English, so Arabic can only come from the stored value.
    providers.overrideWith(app::systemLanguagesProvider, app::Provider<QStringList>([](app::Ref) {
                               return QStringList{QStringLiteral("en")};
                           }));
    // Written and awaited before the view exists, so its first read finds the value.
    awaitTask(app::DeviceValueAccess::setValue(db(), "language", "ar"));
    m_app = new app::VantaroApp(providers);
    // The read is asynchronous and the view may start in another language, so the test waits for
    // the change instead of checking at once.
    processEventsUntil([&] { return m_app->languageCode() == QStringLiteral("ar"); });
    EXPECT_EQ(m_app->languageCode(), QStringLiteral("ar"));
    EXPECT_EQ(app::requestLocale(), QStringLiteral("ar"));
    EXPECT_EQ(m_app->gate()->layoutDirection(), Qt::RightToLeft);
}

} // namespace
} // namespace pos::test
