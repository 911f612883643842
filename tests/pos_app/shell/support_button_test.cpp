// The support controls over the real services and the fake server: the server's settings,
// their cache and the defaults; the dialog when a link cannot be opened; where the floating
// button sits; and the link opener run as a real program.
#include "pos_app/platform/share_out.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/state/api_providers.h"
#include "pos_app/state/support_settings.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

// Follows the support settings from the fake server, through the provider and its stored copy, to
// the three controls that depend on them. A test prepares the server's answer or fault, shows the
// controls, waits in settings() for the provider and compares what is stored with what is visible.
// The tests without this fixture check the button's placement as a plain function and run a small
// script in place of the system's link opener.
class SupportTest : public StateTest {
protected:
    SupportTest()
    {
        providers.overrideWith(app::apiBaseUrlProvider,
                               app::Provider<QUrl>([this](app::Ref) { return server.address(); }));
    }
    // The three controls, as the root view, a list and the app bar hold them.
    void showControls()
    {
        window.hold(new app::SupportTile(providers, false));
        window.hold(new app::SupportAction(providers));
        new app::SupportButton(providers, &window.window());
        QCoreApplication::processEvents();
    }
    app::SupportSettings settings() { return settled(app::supportButtonProvider); }
    std::vector<bool> controlsShown()
    {
        return {window.shown("support-button"), window.shown("support-entry"),
                window.shown("support-action")};
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    // Declared in this class, so it is destroyed before the providers of the base class that its
    // widgets follow.
    ScreenWindow window{{1000, 700}};
};

TEST_F(SupportTest, NoSettingsFromTheServerHideEverySupportControlEvenAfterARestartOffline)
{
    business().support.reset(); // {"data": null}
    showControls();
    EXPECT_EQ(settings(), std::nullopt);
    // The refusal is stored as a value of its own, so a later offline start can tell it from a
    // till that never got an answer, which falls back to the built-in defaults.
    EXPECT_EQ(deviceJson(app::DeviceKeys::support), (Json{{"off", true}}));
    EXPECT_EQ(controlsShown(), (std::vector<bool>{false, false, false}));

    server.fault(FakeAnswer::error(503, "server_error"));
    providers.invalidate(app::posServicesProvider); // the services open again: a restart
    EXPECT_EQ(settings(), std::nullopt);
    // The second request proves that the restart asked the server and fell back on the stored
    // refusal after the 503.
    EXPECT_EQ(server.requestsTo("app/support").size(), 2u);
    EXPECT_EQ(controlsShown(), (std::vector<bool>{false, false, false}));
}

TEST_F(SupportTest, SettingsWithAnEmptyLinkAreStoredAndShowNothing)
{
    business().support = Json{{"url", ""}, {"whatsapp", "+15550100999"}};
    showControls();
    // The object is kept as it came; the empty link alone hides the controls, although a number is
    // present.
    EXPECT_EQ(settings(), business().support);
    EXPECT_EQ(deviceJson(app::DeviceKeys::support), business().support);
    EXPECT_EQ(controlsShown(), (std::vector<bool>{false, false, false}));
}

TEST_F(SupportTest, OfflineAtFirstStartTheBuiltInChatLinkIsUsedAndNothingStored)
{
    server.fault(FakeAnswer::drop()); // no connection
    showControls();
    EXPECT_EQ(settings(), app::supportDefaults());
    EXPECT_EQ(app::supportUrl(settings()), app::ShareOut::chatUrl());
    EXPECT_EQ(deviceJson(app::DeviceKeys::support), std::nullopt);
    // The floating button while the menu entry is off, and the list entry.
    EXPECT_EQ(controlsShown(), (std::vector<bool>{true, true, false}));
}

TEST_F(SupportTest, AnAnswerThatIsNoObjectKeepsTheCachedSettings)
{
    awaitTask(app::DeviceValueAccess::setJson(db(), std::string(app::DeviceKeys::support),
                                              Json{{"url", "https://chat.example.test/1"}}));
    server.on("GET", "app/support", [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", "off"}});
    });
    EXPECT_EQ(settings(), (Json{{"url", "https://chat.example.test/1"}}));
}

TEST_F(SupportTest, ALinkTheOpenerRefusesShowsTheNumberWhichCopiesExactly)
{
    // The opener takes https links and refuses this http one, which brings up the dialog without
    // starting a program.
    business().support =
        Json{{"url", "http://chat.example.test/1"}, {"whatsapp", "+44 20 7946 0000"}};
    showControls();
    settings();
    QCoreApplication::processEvents();
    window.click("support-entry");

    QDialog* dialog = nullptr;
    // The dialog comes after an asynchronous attempt, so it is looked up again in each round; the
    // pointer keeps the last result.
    processEventsUntil([&] {
        dialog = window.window().findChild<QDialog*>("support-unavailable");
        return dialog && dialog->isVisible();
    });
    EXPECT_EQ(dialog->findChild<app::ThemedText*>("support-unavailable-text")->text(),
              l.supportUnavailable(QStringLiteral("+44 20 7946 0000")));
    dialog->findChild<QAbstractButton*>("support-copy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "+44 20 7946 0000");
    EXPECT_FALSE(dialog->isVisible());
}

TEST(SupportButtonPlacement, SitsAboveTheNavigationOrBesideTheRail)
{
    struct Case {
        int width;
        std::optional<bool> collapsed;
        int inset;
        app::SupportPlacement placement;
    };
    // The pairs are the distances from the start and the bottom, and the inset is added to the
    // second: 84 + 20 = 104 at width 599, 12 + 8 = 20 at 900. Without a collapsed value the width
    // decides, 100 at 1000 and 276 at 1280; a given one overrides it, so a collapsed rail at 1280
    // gives 100.
    const Case cases[] = {
        {599, std::nullopt, 0, {12, 84}},   {599, false, 20, {12, 104}},
        {1000, std::nullopt, 0, {100, 12}}, {1280, std::nullopt, 0, {276, 12}},
        {1280, true, 0, {100, 12}},         {900, false, 8, {276, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(app::supportButtonPlacement(c.width, c.inset, c.collapsed), c.placement);
    }
}

TEST_F(SupportTest, TheFloatingButtonSitsInTheLowerStartCornerInBothDirections)
{
    // With nothing stored, a server error leads to the built-in defaults, which show the button.
    server.fault(FakeAnswer::error(503, "server_error"));
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        ScreenWindow host({1000, 700}, direction);
        host.window().show();
        auto* button = new app::SupportButton(providers, &host.window());
        settings();
        QCoreApplication::processEvents();
        ASSERT_TRUE(button->isVisible());
        // right() and bottom() name the last pixel inside, hence the - 1. A button 100 pixels from
        // the right edge of 1000 has right() = 899, and 1000 - 899 - 1 = 100.
        const int fromStart =
            direction == Qt::LeftToRight ? button->x() : 1000 - button->geometry().right() - 1;
        EXPECT_EQ(fromStart, 100);
        EXPECT_EQ(700 - button->geometry().bottom() - 1, 12);
        EXPECT_EQ(button->size(), QSize(48, 48));
        EXPECT_EQ(button->accessibleName(), l.supportWhatsApp());
    }
}

// A stand-in for the system's opener: it writes the arguments it was given and exits with
// the code in its name.
class FakeOpener {
public:
    explicit FakeOpener(int exitCode)
    {
        m_program = m_dir.filePath(QStringLiteral("opener-%1").arg(exitCode));
        QFile script(m_program);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, and the quoted "$@" keeps an argument with
        // spaces whole, so "--first" and a link give "--first|link|".
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\nexit %2\n")
                         .arg(m_dir.filePath(QStringLiteral("got")))
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The fixed first argument shows that the link is added after the opener's own arguments.
    app::LinkOpener opener() const { return {m_program, {QStringLiteral("--first")}}; }
    // What it was given, each argument followed by "|"; none when it never ran.
    std::optional<QString> arguments() const
    {
        QFile got(m_dir.filePath(QStringLiteral("got")));
        if (!got.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(got.readAll());
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
};

TEST(ShareOut, HandsOnlyHttpsLinksWithAHostToTheOpenerAsOneArgument)
{
    // The characters ; and $( ) would mean something to a shell; the link must arrive unchanged.
    const QString link = QStringLiteral("https://chat.example.test/123?text=a%20b;$(reboot)");
    {
        FakeOpener succeeds(0);
        EXPECT_TRUE(awaitTask(app::ShareOut::openUrl(link, succeeds.opener())));
        EXPECT_EQ(succeeds.arguments(), "--first|" + link + "|");
    }
    {
        FakeOpener fails(1);
        EXPECT_FALSE(awaitTask(app::ShareOut::openUrl(link, fails.opener())));
        EXPECT_TRUE(fails.arguments());
    }
    EXPECT_FALSE(
        awaitTask(app::ShareOut::openUrl(link, {QStringLiteral("/nonexistent/opener"), {}})));

    for (const QString& refused :
         {QStringLiteral("http://chat.example.test/1"),
          QStringLiteral("HTTPS://chat.example.test/1"), QStringLiteral("https://"),
          QStringLiteral("https:///path"), QStringLiteral("https://chat.example.test/a b"),
          QStringLiteral("javascript:alert(1)"), QString()}) {
        SCOPED_TRACE(refused.toStdString());
        // This opener would succeed, so a false result comes from the link check, and the missing
        // arguments confirm that nothing was started.
        FakeOpener opener(0);
        EXPECT_FALSE(awaitTask(app::ShareOut::openUrl(refused, opener.opener())));
        EXPECT_EQ(opener.arguments(), std::nullopt);
    }
}

TEST(ShareOut, TheChatLinkCarriesTheNumbersDigitsAndTheGreeting)
{
    QString digits = app::ShareOut::supportNumber();
    digits.remove(QLatin1Char('+'));
    // The path takes the digits without the plus sign, and the greeting is percent-encoded: its
    // last character, a plus, becomes %2B, as a bare one in a query is commonly read as a space.
    EXPECT_EQ(app::ShareOut::chatUrl(),
              "https://" POS_TEST_SUPPORT_CHAT_HOST "/" + digits +
                  "?text=Hello%20Brenvik%2C%20I%20need%20help%20with%20Rovalen%2B");
    EXPECT_TRUE(app::ShareOut::supportNumber().startsWith(QLatin1Char('+')));
}

} // namespace
} // namespace pos::test
