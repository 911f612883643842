// The routed shell: width classes, the bottom bar and its more sheet, the sidebar, module pages
// and moving between locations.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/router/route_table.h"
#include "pos_app/shell/app_shell.h"
#include "pos_app/shell/bottom_navigation.h"
#include "pos_app/shell/business_workspace.h"
#include "pos_app/shell/layout_class.h"
#include "pos_app/shell/module_search.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/shell/routed_page.h"
#include "pos_app/shell/sidebar_rows.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/shell/staff_chip.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pending_orders.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/shell/shell_state_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QPointer>
#include <QTest>

namespace pos::test {
namespace {

using app::Destination;
using app::LayoutClass;
using app::SellLayout;

// Checks how the routed shell lays itself out and moves between places, first through plain
// functions for widths, till layouts and routes, then on a live shell. In the live tests shellAt()
// builds one RoutedPage and reuses it, go() changes the location and settle() lets the shell
// rebuild. Tests fetch the shell again after a change, because a move replaces it. The staff
// session and the manager's role decide which items, modules and badges appear, and provider
// overrides supply the platform, the pending orders and the staff list.
TEST(LayoutClassTest, WidthsAtTheThresholds)
{
    // The pairs stand on both sides of each threshold: 599 is still compact and 600 medium, 839
    // still medium and 840 expanded.
    const std::pair<int, LayoutClass> cases[] = {
        {0, LayoutClass::compact},  {599, LayoutClass::compact},  {600, LayoutClass::medium},
        {839, LayoutClass::medium}, {840, LayoutClass::expanded}, {3840, LayoutClass::expanded},
    };
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(app::layoutClassFor(width), expected) << width;
    EXPECT_EQ(app::toString(LayoutClass::medium), QStringLiteral("LayoutClass.medium"));
    EXPECT_EQ(app::toString(SellLayout::desktop), QStringLiteral("SellLayout.desktop"));
}

TEST(LayoutClassTest, TheTillLayoutByClassMouseAndTouchMode)
{
    struct Case {
        LayoutClass layoutClass;
        bool mouse;
        bool touchMode;
        SellLayout expected;
    };
    // Desktop needs an expanded window, a mouse and touch mode off, all at once. Lacking one of
    // them gives the tablet layout, except that a compact window is a phone with or without a
    // mouse.
    const Case cases[] = {
        {LayoutClass::compact, true, false, SellLayout::phone},
        {LayoutClass::compact, false, true, SellLayout::phone},
        {LayoutClass::expanded, true, false, SellLayout::desktop},
        {LayoutClass::expanded, true, true, SellLayout::tablet},
        {LayoutClass::expanded, false, false, SellLayout::tablet},
        {LayoutClass::medium, true, false, SellLayout::tablet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::sellLayoutFor(c.layoutClass, c.mouse, c.touchMode), c.expected)
            << app::toString(c.layoutClass).toStdString() << " mouse " << c.mouse << " touch "
            << c.touchMode;
}

TEST(RouteTableTest, LocationsToPlacesAndModules)
{
    using app::RouteMatch;
    // A module location yields its place, /dashboard, and the module's id. The id has to be a
    // single segment with something in it, so /business/ and /business/a/b fall back to the sell
    // page. Whether such a module exists is not decided here; the shell does that later.
    const std::pair<const char*, RouteMatch> cases[] = {
        {"/sell", {QStringLiteral("/sell"), std::nullopt}},
        {"/settings", {QStringLiteral("/settings"), std::nullopt}},
        {"/business/receive", {QStringLiteral("/dashboard"), QStringLiteral("receive")}},
        {"/business/route-sell", {QStringLiteral("/dashboard"), QStringLiteral("route-sell")}},
        // What matches no route shows the sell page.
        {"/business/", {QStringLiteral("/sell"), std::nullopt}},
        {"/business/a/b", {QStringLiteral("/sell"), std::nullopt}},
        {"/Sell", {QStringLiteral("/sell"), std::nullopt}},
        {"", {QStringLiteral("/sell"), std::nullopt}},
        {"/nowhere", {QStringLiteral("/sell"), std::nullopt}},
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(app::matchRoute(QString::fromLatin1(location)), expected) << location;
}

class PlatformWithMouse : public hw::PlatformInfo {
public:
    std::set<hw::InputCapability> inputs() const override
    {
        // With the mouse reported here, an expanded window gets the desktop till layout, whatever
        // machine runs the tests.
        return {hw::InputCapability::keyboard, hw::InputCapability::mouse};
    }
};

class AppShellTest : public ShellStateTest {
protected:
    AppShellTest()
    {
        // Set before a page exists, so the shell's first look at the platform already finds this
        // one.
        providers.overrideWith(app::platformInfoProvider,
                               app::Provider<std::shared_ptr<const hw::PlatformInfo>>(
                                   [](app::Ref) { return std::make_shared<PlatformWithMouse>(); }));
    }
    // The width counts only when the page is first built; later calls leave the window as it is.
    // The reference lasts until the next move, which deletes the shell behind it.
    app::AppShell& shellAt(const QString& location, int width = 1280)
    {
        go(location);
        if (!m_page) {
            m_page = new app::RoutedPage(providers);
            show(m_page, {width, 800});
        }
        settle();
        return *m_page->shell();
    }
    app::AppShell& shell()
    {
        // Settles first, so callers may change a provider or the location and ask for the shell
        // straight away. Reading it from the page each time avoids keeping a shell that has been
        // replaced.
        settle();
        return *m_page->shell();
    }
    // The bar's items by their keys, in order.
    QStringList barKeys()
    {
        QStringList keys;
        // The order is that of the object tree, not of positions on the screen, so the expected
        // lists follow the order of the items under their parent.
        for (auto* item : shell().bottomNavigation()->findChildren<QAbstractButton*>())
            keys.append(item->objectName());
        return keys;
    }
    QString selectedBarKey()
    {
        for (auto* item : shell().bottomNavigation()->findChildren<QAbstractButton*>())
            if (item->isChecked())
                return item->objectName();
        // An empty key means that no item is checked, which differs from every key the tests
        // expect.
        return {};
    }
    QStringList selectedSidebarRows()
    {
        QStringList rows;
        // A row may be selected yet hidden inside the sidebar. isVisibleTo() leaves it out and
        // judges only up to the sidebar, whether or not the window itself is showing.
        for (auto* row : shell().sidebar()->findChildren<app::NavControl*>())
            if (row->isSelected() && row->isVisibleTo(shell().sidebar()))
                rows.append(row->objectName());
        return rows;
    }
    // The place's screen, the first page of the place's page stack.
    QString pageName()
    {
        QWidget* page = shell().page();
        // A place without a page stack is itself the screen and gives its own name.
        if (auto* stack = qobject_cast<app::PageStack*>(page))
            page = stack->top();
        return page->objectName();
    }
    void ownerSignedIn()
    {
        // The staff session and the manager's role are separate states, and tests also change them
        // apart. Both are the owner's here, which brings in the dashboard and the modules.
        signInStaff("Amira", "owner");
        setManager("owner");
    }

    // Turns null if the page is destroyed, and shellAt() then builds a new one.
    QPointer<app::RoutedPage> m_page;
};

TEST_F(AppShellTest, ACashierOnACompactWindowSeesFiveItemsAndNoMore)
{
    signInStaff("Sami", "cashier");
    // 599 is the widest compact window, so the bar must be there and the sidebar must not. With no
    // dashboard for a cashier the five places fit, and no More item is needed.
    shellAt(QStringLiteral("/sell"), 599);
    ASSERT_NE(shell().bottomNavigation(), nullptr);
    EXPECT_EQ(shell().sidebar(), nullptr);
    EXPECT_EQ(
        barKeys(),
        (QStringList{"nav-sell", "nav-sales", "nav-quotations", "nav-shift", "nav-settings"}));
    EXPECT_EQ(selectedBarKey(), QStringLiteral("nav-sell"));
    EXPECT_EQ(shell().bottomNavigation()->accessibleName(), english().navigationLabel());
}

TEST_F(AppShellTest, AnOwnerGetsFourItemsAndMoreWhoseSheetHoldsTheRest)
{
    ownerSignedIn();
    shellAt(QStringLiteral("/shift"), 400);
    EXPECT_EQ(
        barKeys(),
        (QStringList{"nav-dashboard", "nav-sell", "nav-sales", "nav-quotations", "nav-more"}));
    // Shift has no item of its own in the bar, so More is marked for it.
    EXPECT_EQ(selectedBarKey(), QStringLiteral("nav-more"));

    // Returns with the sheet open instead of waiting for it to close, so the test can go on to
    // press a row.
    QDialog* sheet = shell().bottomNavigation()->openMoreSheet();
    settle();
    auto* shiftRow = sheet->findChild<QAbstractButton*>(QStringLiteral("more-shift"));
    ASSERT_NE(shiftRow, nullptr);
    EXPECT_NE(sheet->findChild<QAbstractButton*>(QStringLiteral("more-settings")), nullptr);
    // Four places in the bar and two here make up the owner's six. The exact count catches a place
    // that is listed twice.
    EXPECT_EQ(sheet->findChildren<QAbstractButton*>(QRegularExpression("^more-")).size(), 2);
    // A row closes the sheet and goes to its place.
    sheet->findChild<QAbstractButton*>(QStringLiteral("more-settings"))->click();
    settle();
    EXPECT_EQ(location(), QStringLiteral("/settings"));
    EXPECT_EQ(pageName(), QStringLiteral("settings"));
    EXPECT_EQ(selectedBarKey(), QStringLiteral("nav-more"));
}

TEST_F(AppShellTest, TheBarSelectsTheFallbackWhereItsPlaceIsNotInIt)
{
    struct Case {
        const char* role;
        const char* location;
        const char* selected;
    };
    const Case cases[] = {
        {"cashier", "/dashboard", "nav-sell"},        // the dashboard hidden: Sell
        {"cashier", "/business/receive", "nav-sell"}, // a module without the dashboard
        {"owner", "/business/receive", "nav-dashboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        signInStaff("Sami", c.role);
        // Cleared for the cashier, so that an owner's role from another round could not bring the
        // dashboard back.
        setManager(std::string(c.role) == "owner" ? std::optional<std::string>("owner")
                                                  : std::nullopt);
        shellAt(QString::fromLatin1(c.location), 500);
        EXPECT_EQ(selectedBarKey(), QString::fromLatin1(c.selected));
    }
}

TEST_F(AppShellTest, ChoosingABarItemGoesToItsPlace)
{
    signInStaff("Sami", "cashier");
    shellAt(QStringLiteral("/sell"), 500);
    // click() runs the handler before it returns, so the location can be read at once. The page is
    // built later, and pageName() settles through shell() before it looks.
    shell().bottomNavigation()->findChild<QAbstractButton*>(QStringLiteral("nav-sales"))->click();
    EXPECT_EQ(location(), QStringLiteral("/sales"));
    EXPECT_EQ(pageName(), QStringLiteral("sales"));
    EXPECT_EQ(selectedBarKey(), QStringLiteral("nav-sales"));
}

TEST_F(AppShellTest, ModuleLocationsThatOpenNoModuleShowTheDashboardWithNothingHighlighted)
{
    ownerSignedIn();
    shellAt(QStringLiteral("/business/receive"));
    EXPECT_NE(shell().page()->findChild<app::BusinessWorkspace*>(), nullptr);
    EXPECT_EQ(selectedSidebarRows(), QStringList{"nav-module-receive"});

    setManager("stock_clerk"); // may not see the online orders
    signInStaff("Sami", "stock_clerk");
    // An unknown id and one closed to this role must end in the same way: no workspace, and the
    // dashboard in its place.
    for (const char* id : {"route-sell", "no-such-module", "online-orders"}) {
        SCOPED_TRACE(id);
        shellAt(QStringLiteral("/business/") + QString::fromLatin1(id));
        EXPECT_EQ(shell().page()->findChild<app::BusinessWorkspace*>(), nullptr);
        EXPECT_NE(shell().page()->findChild<QWidget*>(QStringLiteral("dashboard")), nullptr);
        // The path stays as it was asked for: the dashboard is shown under it, not gone to by a
        // redirect. That is also why no row of the sidebar is selected.
        EXPECT_EQ(shell().currentPath(), QStringLiteral("/business/") + QString::fromLatin1(id));
        EXPECT_TRUE(selectedSidebarRows().isEmpty())
            << selectedSidebarRows().join(' ').toStdString();
    }
}

TEST_F(AppShellTest, AModulePageFollowsTheSessionThatMayOpenIt)
{
    ownerSignedIn();
    shellAt(QStringLiteral("/business/payables"));
    // The pointer is used again after each change of role, so the shell has to keep this page and
    // let it change what it shows.
    auto* page = qobject_cast<app::BusinessModulePage*>(shell().page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->shownModule(), QStringLiteral("payables"));
    setManager("manager"); // payables are the owner's
    settle();
    EXPECT_EQ(page->shownModule(), std::nullopt);
    // The workspace's way back goes to the dashboard.
    setManager("owner");
    settle();
    ASSERT_EQ(page->shownModule(), QStringLiteral("payables"));
    page->findChild<QAbstractButton*>(QStringLiteral("breadcrumb-root"))->click();
    EXPECT_EQ(location(), QStringLiteral("/dashboard"));
}

TEST_F(AppShellTest, GoReplacesTheShellAndKeepsNoBackStack)
{
    ownerSignedIn();
    // The pointer turns null when the shell is deleted, which is how the test can tell a deleted
    // shell from one kept out of sight.
    QPointer<app::AppShell> first = &shellAt(QStringLiteral("/sell"));
    EXPECT_EQ(pageName(), QStringLiteral("sell"));
    shellAt(QStringLiteral("/business/receive"));
    // A move between two modules of the same place, which must bring in the new module's workspace
    // just as a move between places does.
    shellAt(QStringLiteral("/business/stock"));
    EXPECT_TRUE(first.isNull()); // deleted, not kept behind the new page
    // One shell is left after three locations; more would mean that old ones pile up under the
    // page.
    EXPECT_EQ(m_page->findChildren<app::AppShell*>().size(), 1);
    EXPECT_EQ(shell().page()->findChild<app::BusinessWorkspace*>()->objectName(),
              QStringLiteral("business-workspace-stock"));
    // The sidebar goes through the router.
    shell().sidebar()->findChild<QAbstractButton*>(QStringLiteral("nav-settings"))->click();
    EXPECT_EQ(location(), QStringLiteral("/settings"));
    EXPECT_EQ(shell().destination(), Destination::settings);
}

TEST_F(AppShellTest, TheSidebarStartsCollapsedBelow1280UntilToggled)
{
    ownerSignedIn();
    // One pixel short of 1280, where the sidebar first opens by itself.
    shellAt(QStringLiteral("/sell"), 1279);
    EXPECT_TRUE(shell().sidebar()->inputs().collapsed);
    window().resize(1280, 800);
    settle();
    EXPECT_FALSE(shell().sidebar()->inputs().collapsed);
    // At 1280 the width alone leaves the sidebar open, so a collapsed one must now come from this
    // value: the user's choice wins over the width.
    providers.notifier(app::sidebarCollapsedProvider).set(true);
    settle();
    EXPECT_TRUE(shell().sidebar()->inputs().collapsed);
    window().resize(700, 800);
    settle();
    EXPECT_EQ(shell().layoutClass(), LayoutClass::medium);
    EXPECT_TRUE(shell().sidebar()->inputs().collapsed);
    // Down to compact: the bar replaces the sidebar and the page stays.
    QWidget* page = shell().page();
    window().resize(500, 800);
    settle();
    EXPECT_EQ(shell().sidebar(), nullptr);
    ASSERT_NE(shell().bottomNavigation(), nullptr);
    // The same object, not an equal one: what was typed or scrolled in the page would be lost if
    // the change of width built it anew.
    EXPECT_EQ(shell().page(), page);
    // Qt hides a widget that is given a new parent until it is shown again, so a kept page could
    // still be out of sight.
    EXPECT_TRUE(page->isVisible());
}

// The pending online orders are asked for only while a role that manages sees the modules.
struct PendingOrdersStub {
    // Goes up when a run of the stream starts and down when it is disposed, so 0 means that nobody
    // is asking for the orders.
    int running = 0;
    // The sink of the latest run, empty until the stream is first watched.
    std::optional<app::StreamSink<int>> sink;
};

// The stub is shared: the container, and so the last disposal, outlives the test's body.
QCoro::Task<> stubPendingOrders(std::shared_ptr<PendingOrdersStub> stub, app::Ref ref,
                                app::StreamSink<int> sink)
{
    ++stub->running;
    stub->sink = sink;
    // The callback holds its own share of the stub, so the count can still go down after the
    // test's variables are gone.
    ref.onDispose([stub] { --stub->running; });
    // The coroutine ends without a value, but its sink stays in the stub, and the test adds counts
    // when it wants them.
    co_return;
}

TEST_F(AppShellTest, TheOnlineOrdersBadgeShowsThePendingCountOnlyToARoleThatManages)
{
    const auto shared = std::make_shared<PendingOrdersStub>();
    const PendingOrdersStub& stub = *shared;
    providers.overrideWith(app::pendingOrdersProvider,
                           app::AutoDisposeStreamProvider<int>([shared](app::Ref ref, auto sink) {
                               return stubPendingOrders(shared, std::move(ref), std::move(sink));
                           }));
    ownerSignedIn();
    shellAt(QStringLiteral("/sell"));
    EXPECT_EQ(stub.running, 1);
    // The header is looked up for each reading, since a rebuilt shell may have a new one. shell()
    // also settles, which is why add() below needs no settle() after it.
    const auto onlineBadge = [this] {
        return shell()
            .sidebar()
            ->findChild<app::GroupHeader*>(QStringLiteral("nav-group-online"))
            ->badgeText();
    };
    EXPECT_EQ(onlineBadge(), QString()); // no count yet
    stub.sink->add(4);
    EXPECT_EQ(onlineBadge(), QStringLiteral("4"));
    stub.sink->add(6);
    EXPECT_EQ(onlineBadge(), QStringLiteral("6"));

    setManager("stock_clerk");
    settle(); // the shell is built again without the count
    settle(); // and lets go of what the last build watched
    EXPECT_EQ(stub.running, 0);
    setManager("manager");
    settle();
    // Back at 1 and not at 2: the earlier run has been disposed, and this one has put its own sink
    // into the stub.
    EXPECT_EQ(stub.running, 1);
    EXPECT_EQ(onlineBadge(), QString()); // asked again from the start
}

TEST_F(AppShellTest, TheStaffChipShowsTheInitialAndFromMediumTheName)
{
    EXPECT_EQ(app::staffInitial(QString()), QStringLiteral("?"));
    EXPECT_EQ(app::staffInitial(QStringLiteral("amira")), QStringLiteral("A"));
    // A base letter with its combining mark is one character to the reader.
    EXPECT_EQ(app::staffInitial(QStringLiteral("e\u0301mile")), QStringLiteral("E\u0301"));
    // Arabic letters have no upper case, so the first one comes back as it is.
    EXPECT_EQ(app::staffInitial(QStringLiteral("\u0639\u0644\u064A")), QStringLiteral("\u0639"));

    shellAt(QStringLiteral("/sell"), 599);
    EXPECT_EQ(shell().staffChip(), nullptr); // nobody signed in
    // Somebody without a name is still signed in: the chip is there and shows the question mark,
    // while with nobody signed in there is no chip.
    signInStaff("", "cashier");
    ASSERT_NE(shell().staffChip(), nullptr);
    EXPECT_EQ(shell().staffChip()->initial(), QStringLiteral("?"));
    EXPECT_FALSE(shell().staffChip()->showsName());
    signInStaff("Amira Haddad-Longname Extraordinaire of the Night Shift", "cashier");
    // The first medium width, one pixel past the 599 at which the name stays hidden.
    window().resize(600, 800);
    settle();
    EXPECT_TRUE(shell().staffChip()->showsName());
    EXPECT_EQ(shell().staffChip()->toolTip(),
              QStringLiteral("Amira Haddad-Longname Extraordinaire of the Night Shift"));
    // The name is long enough to reach the limit. The label is cut there, and the tooltip above
    // carries the name in full.
    EXPECT_LE(shell().staffChip()->findChild<QWidget*>(QStringLiteral("staff-chip-name"))->width(),
              app::StaffChip::maxNameWidth);
}

app::StaffMember staffMember(std::string id, std::string name, std::string role)
{
    // The id, the name and the role are what the tests tell members apart by; the other arguments
    // are the same for everyone.
    return app::StaffMember(std::move(id), std::move(name), std::move(role), "[]", "0", 1,
                            std::nullopt, std::nullopt, 0, std::nullopt);
}

// The till's staff list, without services.
QCoro::Task<> managerAndOwner(app::Ref, app::StreamSink<std::vector<app::StaffMember>> sink)
{
    // The ids match those of the sessions set in the test below, so Maria can still be named when
    // Amira is the one signed in.
    sink.add({staffMember("u1", "Maria", "manager"), staffMember("m1", "Amira", "owner")});
    co_return;
}

// The till sells on the shift of whoever opened it, whoever signs in after: the bar must not
// pass the person signed in off as the shift's holder.
TEST_F(AppShellTest, TheBarShowsWhoseShiftItIsApartFromWhoIsSignedIn)
{
    providers.overrideWith(app::staffMembersProvider,
                           app::StreamProvider<std::vector<app::StaffMember>>(managerAndOwner));
    // A missing label and a hidden one both count as nothing shown, while a visible label with no
    // text would still give an empty string.
    const auto shiftShown = [&]() -> std::optional<QString> {
        const auto* shift =
            shell().staffChip()->findChild<app::ThemedText*>(QStringLiteral("staff-chip-shift"));
        if (!shift || !shift->isVisibleTo(shell().staffChip()))
            return std::nullopt;
        return shift->text();
    };
    // Sets the session directly because the ids matter here: the shift's holder and the person
    // signed in must be two different people.
    const auto signIn = [&](std::string id, std::string name, std::string role) {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = id, .name = name, .role = role, .token = {}});
    };
    signIn("u1", "Maria", "manager");
    openShift(); // Maria's
    shellAt(QStringLiteral("/sell"));
    EXPECT_EQ(shiftShown(), std::nullopt) << "the shift of the person signed in goes unsaid";

    signIn("m1", "Amira", "owner");
    settle();
    EXPECT_EQ(shell().staffChip()->toolTip(), QStringLiteral("Amira"));
    EXPECT_EQ(shell().staffChip()->initial(), QStringLiteral("A"));
    EXPECT_EQ(shiftShown(),
              QStringLiteral("%1's shift").arg(app::nameIsolated(QStringLiteral("Maria"))));
    // On a narrow window the person's name folds into the initial; whose shift it is still shows.
    window().resize(599, 800);
    settle();
    EXPECT_FALSE(shell().staffChip()->showsName());
    EXPECT_TRUE(shiftShown().has_value());

    // Amira stays signed in, so it is the end of the shift alone that takes the label away.
    noShift();
    settle();
    EXPECT_EQ(shiftShown(), std::nullopt);
}

// A layout's margins do not turn with the page: the bar's inset before the brand must stand at
// the start in Arabic too, not leave the brand at the window's right edge.
// The person moving from one place to another without a field finds the keys in that place, not
// on the top bar's first button (whose focus frame would stand out all the while).
TEST_F(AppShellTest, AMoveToAPlaceWithoutAFieldLeavesTheFocusInItsPage)
{
    ownerSignedIn();
    shellAt(QStringLiteral("/sell"));
    // The focus is followed only in an active window, and a test platform may have no window
    // manager to activate it.
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    settle();
    // The focus starts in the page that the move deletes, so it has to find a new home and cannot
    // just stay where it was.
    shell().page()->setFocus();
    shellAt(QStringLiteral("/settings"));
    const QWidget* focused = window().focusWidget();
    ASSERT_TRUE(focused);
    QWidget* page = shell().page();
    // isAncestorOf() is false for the page itself, so the page holding the focus on its own is
    // checked apart.
    EXPECT_TRUE(focused == page || page->isAncestorOf(focused))
        << focused->objectName().toStdString();
}

// Closed without a choice, the module search gives the focus back to the rail's button it was
// opened from, not to the first control of the window.
TEST_F(AppShellTest, TheModuleSearchClosedWithoutAChoiceGivesTheFocusBackToItsButton)
{
    ownerSignedIn();
    shellAt(QStringLiteral("/sell"));
    window().activateWindow();
    QApplication::setActiveWindow(&window());
    settle();
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "the barrier");
        auto* search = shell().sidebar()->findChild<QWidget*>(QStringLiteral("module-search"));
        ASSERT_TRUE(search);
        // Opened with Space from the focused button, as a keyboard user would, so there is a
        // definite widget for the focus to return to.
        search->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        auto* dialog = window().findChild<app::ModuleSearchDialog*>();
        ASSERT_TRUE(dialog);
        // The focus must have left the button first, or finding it there at the end would prove
        // nothing.
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("module-search-field"));
        // The point (5, 5) lies by the dialog's corner, on the barrier and not on the search
        // panel, so the click closes the dialog without choosing a module.
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), search);
    }
}

TEST_F(AppShellTest, TheBrandStandsInsetAtTheStartOfTheBarInBothDirections)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        go(QStringLiteral("/sell"));
        // Each direction gets a page of its own, built here and not by shellAt(), which would
        // reuse its first page.
        show(new app::RoutedPage(providers), {1280, 720}, direction);
        settle();
        auto* bar = window().findChild<QWidget*>(QStringLiteral("app-bar"));
        auto* brand = bar ? bar->findChild<app::BrandTitle*>() : nullptr;
        ASSERT_TRUE(brand);
        const QRect drawn(brand->mapTo(&window(), QPoint()), brand->size());
        // QRect::right() is the last pixel inside, hence the -1. A brand 200 wide at x 1064 in a
        // window of 1280 has its right at 1263, and 1280 - 1263 - 1 gives 16, the same inset as a
        // left of 16 in the other direction.
        const int fromStart =
            direction == Qt::LeftToRight ? drawn.left() : window().width() - drawn.right() - 1;
        EXPECT_EQ(fromStart, 16);
        // The inset must not be won by squeezing the brand below the width it asks for.
        EXPECT_GE(brand->width(), brand->sizeHint().width());
        // Ends this round's window, so the search by name in the next round does not meet this bar
        // again.
        closeWindow();
    }
}

TEST_F(AppShellTest, TheTillLayoutFollowsTheWindowAndTouchMode)
{
    // A bare widget is enough: the layout is worked out at each call from the window's width and
    // the providers. With the mouse from PlatformWithMouse, 1000 is expanded and gives desktop,
    // 700 is medium and gives tablet, 500 is compact and gives phone. No settle() is needed
    // between them.
    QWidget& host = show(new QWidget, {1000, 800});
    // The hardware settings never load here: touch mode counts as off.
    EXPECT_EQ(app::currentSellLayout(&host, providers), SellLayout::desktop);
    host.resize(700, 800);
    EXPECT_EQ(app::currentSellLayout(&host, providers), SellLayout::tablet);
    host.resize(500, 800);
    EXPECT_EQ(app::currentSellLayout(&host, providers), SellLayout::phone);
}

} // namespace
} // namespace pos::test
