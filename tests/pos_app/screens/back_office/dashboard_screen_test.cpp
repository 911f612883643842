// The back office's home page on the real sessions against the fake server: signed out it is
// the account sign-in, signed in the way to the till and the user's account card.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/account_fixture.h"

#include <QAbstractButton>

namespace pos::test {
namespace {

class DashboardScreenTest : public AccountScreenTest {
protected:
    // The home lists the shell's modules, "My password" among them.
    DashboardScreenTest() { app::installScreenParts(providers); }

    // An owner signed in on this till through the account flow, the sign-in's sync ended.
    void signInOwner()
    {
        accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
        awaitTask(flow().signIn(std::nullopt, "", "ann@corner.test", "secret-1"));
        ASSERT_TRUE(managerSession() && staffSession());
        ASSERT_TRUE(waitFor([&] { return !status().syncing; }));
    }
    bool signedOutAtServer() const { return requestsTo("auth/token") > 0; }
    // The dashboard as the first page of a page stack, as the business home holds it.
    app::PageStack* showInStack()
    {
        return show(new app::PageStack(new app::DashboardScreen(providers)));
    }
};

TEST_F(DashboardScreenTest, SignedOutItIsTheAccountSignInWithTheSuspensionAbove)
{
    show(new app::DashboardScreen(providers));
    EXPECT_TRUE(window.shown("sign-in-email"));
    EXPECT_FALSE(window.shown("access-suspended-notice"));
    EXPECT_FALSE(window.shown("dashboard-account"));

    providers.notifier(app::accessSuspendedProvider).set(true);
    ASSERT_TRUE(waitShown("access-suspended-notice"));
    EXPECT_TRUE(waitShown("sign-in-email")) << "once the page before is gone";
}

TEST_F(DashboardScreenTest, AManagerAtThisTillIsGreetedAndTakenToTheTill)
{
    signInOwner();
    EXPECT_FALSE(providers.read(app::tillRequestedProvider));
    show(new app::DashboardScreen(providers));
    EXPECT_TRUE(window.shown("dashboard-account"));
    EXPECT_EQ(window.text("dashboard-account-name"), QStringLiteral("Manager user-1"));
    EXPECT_FALSE(window.shown("sign-in-email"));

    window.click("dashboard-sell");
    EXPECT_TRUE(providers.read(app::tillRequestedProvider));
    EXPECT_EQ(location(), "/sell");

    // Without a staff member at the till there is no till to go to.
    providers.notifier(app::staffSessionProvider).signOut();
    ASSERT_TRUE(waitFor([&] { return !window.find("dashboard-sell"); }));
    // Which also ends the business-account session, as signing the till out does.
    EXPECT_TRUE(waitFor([&] { return window.shown("sign-in-email") && signedOutAtServer(); }));
}

// Before a shift the home says, once and first, which store the till is set up for, with the
// way to sell; the same way is no quick action below any more.
TEST_F(DashboardScreenTest, TheHomeOfATillBeforeAShiftSaysItIsSetUpAndHowToSell)
{
    signInOwner();
    show(new app::DashboardScreen(providers));
    ASSERT_TRUE(waitFor([&] { return providers.read(app::deviceInfoProvider).hasData(); }));
    const pos::Json& info = providers.read(app::deviceInfoProvider).value();
    const QString store = QString::fromStdString(info["location"]["name"].get<std::string>());
    ASSERT_FALSE(store.isEmpty());
    const QString said = l.dashboardPairedTill(app::nameIsolated(store));
    const auto shownNotice = [&]() -> QWidget* {
        for (auto* notice : window.window().findChildren<QWidget*>("dashboard-paired-till"))
            if (notice->isVisibleTo(&window.window()))
                for (const auto* text : notice->findChildren<app::ThemedText*>())
                    if (text->text() == said)
                        return notice;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return shownNotice() != nullptr; }));
    const QWidget* notice = shownNotice();
    const auto* sell = notice->findChild<QWidget*>("dashboard-sell");
    ASSERT_TRUE(sell);
    int ways = 0;
    for (auto* way : window.window().findChildren<QWidget*>("dashboard-sell"))
        ways += way->isVisibleTo(&window.window()) ? 1 : 0;
    EXPECT_EQ(ways, 1) << "said once";
}

// Every till place among the business functions asks for the till, as the quick action does:
// before a shift the home's "go" alone would leave the gate showing the home.
TEST_F(DashboardScreenTest, ATillPlaceAmongTheFunctionsAsksForTheTill)
{
    signInOwner();
    show(new app::DashboardScreen(providers));
    // The page shown: a rebuilt page leaves the one before hidden until it goes.
    const auto shownRow = [&](const QString& key) -> QAbstractButton* {
        for (auto* row : window.window().findChildren<QAbstractButton*>(key))
            if (row->isVisibleTo(&window.window()))
                return row;
        return nullptr;
    };
    for (const char* place : {"sell", "sales", "quotations", "shift"}) {
        SCOPED_TRACE(place);
        providers.notifier(app::tillRequestedProvider).set(false);
        const QString key = QStringLiteral("dashboard-route-") + QLatin1String(place);
        ASSERT_TRUE(waitFor([&] { return shownRow(key) != nullptr; }));
        shownRow(key)->click();
        EXPECT_TRUE(providers.read(app::tillRequestedProvider));
        EXPECT_EQ(location(), QStringLiteral("/") + QLatin1String(place));
    }
}

TEST_F(DashboardScreenTest, MyPasswordOpensOverTheHomeAndItsBackArrowReturns)
{
    signInOwner();
    app::PageStack* stack = showInStack();
    EXPECT_FALSE(window.shown("page-back")) << "the home's first page has nowhere to go back to";
    window.click("dashboard-password");
    ASSERT_EQ(stack->depth(), 2);
    ASSERT_TRUE(waitShown("password-current"));
    // The pushed page's own: the home's title row has one too, hidden.
    const auto back = [&] { return stack->top()->findChild<QAbstractButton*>("page-back"); };
    ASSERT_TRUE(waitFor([&] { return back() && back()->isVisibleTo(&window.window()); }));
    back()->click();
    EXPECT_EQ(stack->depth(), 1);
    // The home may have been built anew meanwhile (the till's store read), the page built first
    // left hidden until it is deleted.
    bool accountShown = false;
    for (auto* account : window.window().findChildren<QWidget*>("dashboard-account"))
        accountShown = accountShown || account->isVisibleTo(&window.window());
    EXPECT_TRUE(accountShown);
}

// Going back from a module puts the focus on the home's row that opened it, not on the page, so
// the arrows and Enter go on from where the person was.
TEST_F(DashboardScreenTest, BackFromAModuleTheRowThatOpenedItHasTheFocus)
{
    signInOwner();
    app::PageStack* stack = showInStack();
    window.window().activateWindow();
    auto* row = window.find<QAbstractButton>("dashboard-password");
    ASSERT_TRUE(row);
    row->setFocus(Qt::TabFocusReason);
    row->click();
    ASSERT_TRUE(waitShown("password-current"));
    stack->back();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.window().focusWidget());
    EXPECT_EQ(window.window().focusWidget()->objectName(), QStringLiteral("dashboard-password"));
}

TEST_F(DashboardScreenTest, SigningOutOfTheAccountShowsTheSignInAgain)
{
    signInOwner();
    show(new app::DashboardScreen(providers));
    window.click("dashboard-sign-out");
    ASSERT_TRUE(waitShown("sign-in-email"));
    EXPECT_FALSE(managerSession());
    // The owner signed in at the till through the account is signed out there too: nobody sells
    // or voids in their name without a PIN.
    EXPECT_FALSE(staffSession());
    EXPECT_TRUE(waitFor([&] { return !window.find("dashboard-account") && signedOutAtServer(); }));
}

TEST_F(DashboardScreenTest, EveryRoleTheTillDoesNotKnowReadsCashier)
{
    const std::pair<std::string, QString> roles[] = {
        {"owner", l.roleOwner()},
        {"manager", l.roleManager()},
        {"stock_clerk", l.roleStockClerk()},
        {"cashier", l.roleCashier()},
        {"", l.roleCashier()},
        {"Owner", l.roleCashier()},
    };
    for (const auto& [role, label] : roles)
        EXPECT_EQ(app::roleLabel(l, core::staffRoleOf(role)), label) << role;
}

} // namespace
} // namespace pos::test
