// The back office's home page on the real sessions against the fake server: signed out it is
// the account sign-in, signed in the way to the till and the user's account card.
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/kit/role_label.h"
#include "pos_app/shell/screen_parts.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/ui/page_stack.h"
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
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.shown("dashboard-account"));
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
        EXPECT_EQ(app::roleLabel(l, role), label) << role;
}

} // namespace
} // namespace pos::test
