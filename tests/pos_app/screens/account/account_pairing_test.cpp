// Pairing a till on screen, from the account gate of an unpaired till to where each user ends:
// a cashier at the opened shift, a new owner at the business home.
#include "pos_app/screens/account/account_gate.h"
#include "pos_app/screens/back_office/business_home.h"
#include "pos_app/screens/setup/open_shift_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/state/pos_state.h"
#include "tests/pos_app/screens/account_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace pos::test {
namespace {

class AccountPairingTest : public AccountScreenTest {
protected:
    void signInFromTheGate(const QString& email, const QString& password)
    {
        show(new app::AccountGate(providers));
        ASSERT_EQ(stage(), app::DeviceStage::unpaired);
        window.click("welcome-sign-in");
        type("sign-in-email", email);
        type("sign-in-password", password);
        window.click("sign-in-submit");
    }
};

TEST_F(AccountPairingTest, ACashierChangesThePasswordAndOpensTheShift)
{
    FakeAccount& cashier =
        accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "pos");
    cashier.passwordChangeRequired = true;
    // Elsewhere than the till, so that the move there shows the sign-in's end.
    providers.read(app::routerProvider)->go(QStringLiteral("/settings"));
    signInFromTheGate("cy@corner.test", "secret-1");
    ASSERT_TRUE(waitShown("password-change-required"));
    type("password-current", "secret-1");
    type("password-new", "my-own-secret");
    type("password-confirm", "my-own-secret");
    window.click("password-save");

    // The sign-in ends at the till; a sync still running then would swallow the shift's own.
    ASSERT_TRUE(waitFor([&] { return location() == "/sell" && !status().syncing; }));
    ASSERT_TRUE(staffSession());
    EXPECT_EQ(stage(), app::DeviceStage::ready);
    EXPECT_EQ(staffSession()->userId, "user-1");
    EXPECT_EQ(awaitTask(tokens.read()), business().deviceToken);
    EXPECT_FALSE(managerSession()); // a cashier has no back office
    EXPECT_EQ(accounts.managerOf(cashier).password, "my-own-secret");

    // What the gate shows next.
    providers.notifier(app::lastClosedShiftProvider).setState(app::ClosedShift{"Z-7", {}});
    providers.read(app::routerProvider)->go(QStringLiteral("/dashboard"));
    ScreenWindow next;
    next.hold(new app::OpenShiftScreen(providers));
    std::swap(window, next);
    const auto pushesBefore = requestsTo("device/sync/push");
    type("opening-cash", "50");
    window.click("open-shift-open");
    ASSERT_TRUE(waitFor([&] { return location() == "/sell"; }));
    // The sync it started takes the new shift to the server.
    ASSERT_TRUE(waitFor(
        [&] { return requestsTo("device/sync/push") > pushesBefore && !status().syncing; }));
    const auto shift = awaitTask(services().records().openShift());
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->openingCash(), 5000);
    EXPECT_EQ(shift->staffId(), "user-1");
    EXPECT_FALSE(providers.read(app::lastClosedShiftProvider));
    EXPECT_EQ(location(), "/sell");
}

TEST_F(AccountPairingTest, ANewOwnerEnrolsAnswersTheQuestionsAndReachesTheBusinessHome)
{
    FakeAccount& owner =
        accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    owner.enrolled = false;
    owner.questionsSet = false;
    signInFromTheGate("ann@corner.test", "secret-1");
    ASSERT_TRUE(waitShown("two-factor-key"));
    EXPECT_EQ(window.find<QLabel>("two-factor-key")->text(), "JBSWY3DPEHPK3PXP");
    window.click("two-factor-copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "JBSWY3DPEHPK3PXP");
    type("two-factor-code", accounts.authenticatorCode.c_str());
    window.click("two-factor-confirm");

    ASSERT_TRUE(waitShown("question-first"));
    type("answer-first", "Rex");
    type("answer-second", "Elm");
    type("questions-password", "secret-1");
    window.click("questions-save");
    // The router moves once the staff sign-in is done: that ends the account sign-in.
    ASSERT_TRUE(waitFor([&] { return location() == "/dashboard" && !status().syncing; }));
    EXPECT_TRUE(managerSession());
    EXPECT_FALSE(providers.read(app::tillRequestedProvider));
    EXPECT_EQ(staffSession()->userId, "user-1");
    EXPECT_EQ(owner.answers,
              (std::map<std::string, std::string>{{"pet", "Rex"}, {"street", "Elm"}}));
    timers.advance(std::chrono::seconds(60));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

    // A manager after the account sign-in is shown the business home.
    ScreenWindow home;
    home.hold(new app::BusinessHome(providers));
    EXPECT_TRUE(home.shown("dashboard"));
    EXPECT_TRUE(home.shown("dashboard-sell")) << "the way to the till";
    // Today's figures are asked for at once; their answer comes before the fake server goes.
    EXPECT_TRUE(waitFor([&] {
        return home.find(QStringLiteral("overview-figures")) ||
            home.find(QStringLiteral("overview-unavailable"));
    }));
}

TEST_F(AccountPairingTest, ARoleWithoutATillOnAnUnpairedDeviceGetsTheBusinessToolsOnly)
{
    accounts.device = FakeDeviceAnswer::none;
    accounts.addAccount("corner", "Corner Pharmacy", "sam@corner.test", "secret-1", "stock");
    app::installScreenParts(providers); // the back office the gate shows
    signInFromTheGate("sam@corner.test", "secret-1");
    ASSERT_TRUE(waitShown("no-till-home"));
    EXPECT_EQ(stage(), app::DeviceStage::unpaired);
    EXPECT_TRUE(window.shown("no-till-banner"));
    EXPECT_TRUE(window.shown("no-till-sign-out"));
}

} // namespace
} // namespace pos::test
