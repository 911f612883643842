// "Who is selling?" on a till paired with the demo business whole: the people the business does
// not let sell are refused there, each told why in their own language, and nobody sells for them.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/manager/team_client.h"
#include "pos_app/screens/setup/sign_in_screen.h"
#include "pos_app/state/staff_session.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/pos_app/state/till_and_back_office.h"
#include "tests/support/demo_business.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <string>

namespace pos::test {
namespace {

using Text = QString (app::AppLocalizations::*)() const;

class WhoIsSellingTest : public TillAndBackOffice {
protected:
    ~WhoIsSellingTest() override { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // What the screen shows after an attempt, and who sells afterwards.
    struct Attempt {
        std::optional<QString> error;
        QString email;
        QString password;
        bool seller = false;
    };

    // "Who is selling?" in `language`, the sign-in by e-mail and password sent as typed.
    Attempt signInByAccount(const char* language, const std::string& email,
                            const std::string& password)
    {
        // A window made after the language is chosen, as the application builds its own.
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));
        ScreenWindow window{{900, 1000}};
        window.hold(new app::SignInScreen(providers));
        processEventsUntil([&] { return window.shown(QStringLiteral("sign-in-with-account")); });
        window.click(QStringLiteral("sign-in-with-account"));
        processEventsUntil([&] { return window.shown(QStringLiteral("sign-in-email")); });
        type(window, QStringLiteral("sign-in-email"), email);
        type(window, QStringLiteral("sign-in-password"), password);
        window.click(QStringLiteral("sign-in-submit"));
        // The button is held off while the sign-in runs, whatever its outcome.
        processEventsUntil([&] { return window.enabled(QStringLiteral("sign-in-submit")); });
        QCoreApplication::processEvents();
        return {window.text(QStringLiteral("sign-in-error")), field(window, "sign-in-email"),
                field(window, "sign-in-password"),
                providers.read(app::staffSessionProvider).has_value()};
    }

    static void type(const ScreenWindow& window, const QString& name, const std::string& text)
    {
        auto* edit = window.find<QLineEdit>(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->setFocus();
        edit->selectAll();
        if (edit->hasSelectedText())
            QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromStdString(text));
    }
    static QString field(const ScreenWindow& window, const char* name)
    {
        const auto* edit = window.find<QLineEdit>(QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("no field");
    }
    void placeLena(const Json& stores)
    {
        for (Json& member : whole.backOffice.team)
            if (member.value("email", "") == "lena@corner.test")
                member["location_ids"] = stores;
    }

    EnglishLocale locale;
};

// Each refusal reads as the person's own language says it; the e-mail and the password stay as
// typed, as they do when the password is wrong, so the person sees what was refused.
TEST_F(WhoIsSellingTest, TheClerkASuspendedCashierAndOneOfAnotherStoreAreToldWhyAndNobodySells)
{
    ASSERT_FALSE(providers.read(app::staffSessionProvider));
    struct Case {
        const char* who;
        const char* email;
        const char* language;
        Text message;
    };
    const auto attempt = [&](const Case& c, const std::string& password) {
        SCOPED_TRACE(std::string(c.who) + " in " + c.language);
        const Attempt seen = signInByAccount(c.language, c.email, password);
        const app::AppLocalizations l =
            app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        EXPECT_EQ(seen.error, (l.*c.message)());
        EXPECT_EQ(seen.email, QString::fromLatin1(c.email));
        EXPECT_EQ(seen.password, QString::fromStdString(password));
        EXPECT_FALSE(seen.seller);
    };
    attempt({"a wrong password", "lena@corner.test", "en",
             &app::AppLocalizations::accountWrongCredentials},
            "not-her-password");
    for (const Case& c : {
             Case{"the stock clerk", "stock@corner.test", "en",
                  &app::AppLocalizations::accountRoleDoesNotSell},
             Case{"the stock clerk", "stock@corner.test", "fr",
                  &app::AppLocalizations::accountRoleDoesNotSell},
         })
        attempt(c, demoPassword);

    placeLena(Json::array({"loc-harbour"}));
    for (const char* language : {"en", "tr"})
        attempt({"a cashier of another store", "lena@corner.test", language,
                 &app::AppLocalizations::apiErrorStoreNotAllowed},
                demoPassword);
    placeLena(Json::array({"loc-1"}));

    awaitTask(app::team_api::suspend(backOfficeAs("owner@corner.test"),
                                     memberId("lena@corner.test"), "Till short"));
    for (const char* language : {"en", "ar"})
        attempt({"a suspended cashier", "lena@corner.test", language,
                 &app::AppLocalizations::apiErrorAccountSuspended},
                demoPassword);
    EXPECT_EQ(stage(), app::DeviceStage::ready) << "one person's standing never blocks the till";
}

// Suspended while she sells, the cashier is still on this till's list until its next staff pull;
// the server that checks her PIN then tells her she is suspended, not that the PIN is wrong.
TEST_F(WhoIsSellingTest, ACashierSuspendedWhileSignedInIsToldSoAtHerNextPin)
{
    const std::string lena = memberId("lena@corner.test");
    auto& session = providers.notifier(app::staffSessionProvider);
    awaitTask(session.signIn(tillMember(lena), "3333"));
    ASSERT_TRUE(providers.read(app::staffSessionProvider));
    awaitTask(app::team_api::suspend(backOfficeAs("owner@corner.test"), lena, "Till short"));
    session.signOut();

    ScreenWindow window{{900, 1000}};
    window.hold(new app::SignInScreen(providers));
    const QString row = QStringLiteral("staff-") + QString::fromStdString(lena);
    processEventsUntil([&] { return window.shown(row); });
    window.click(row);
    type(window, QStringLiteral("pin"), "3333");
    window.click(QStringLiteral("pin-sign-in"));
    processEventsUntil([&] { return window.enabled(QStringLiteral("pin-sign-in")); });
    QCoreApplication::processEvents();

    EXPECT_EQ(window.text(QStringLiteral("pin-error")), english().apiErrorAccountSuspended());
    EXPECT_EQ(field(window, "pin"), QString()) << "emptied, as after a wrong PIN";
    EXPECT_FALSE(providers.read(app::staffSessionProvider));
    EXPECT_EQ(stage(), app::DeviceStage::ready) << "her standing does not block the till";
}

} // namespace
} // namespace pos::test
