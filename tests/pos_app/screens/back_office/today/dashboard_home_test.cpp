// The back-office home on the real sessions against the fake server: what each role sees, the
// today panel's figures, failures and loads, the search of the business functions, the
// arrangement by width and where a module opens.
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/today/today_figures.h"
#include "pos_app/screens/back_office/today/today_panel.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/tone_pill.h"
#include "pos_app/ui/va_module_row.h"
#include "pos_app/ui/va_stat_card.h"
#include "tests/pos_app/screens/back_office/page_frame_check.h"
#include "tests/pos_app/screens/back_office/today/today_fixture.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace pos::test {
namespace {

// Puts the dashboard into the test window, either alone or on a page stack, and checks the texts,
// tiles and requests that follow from the session, the window's width and the fake's report of the
// day. The session, the report and any held or failing answers are set first, because the page
// starts loading when it is shown. Request counts add up over a whole test, so loops compare them
// with the count taken before a case. Loops that show a page per case clear the window in between,
// so that an old page does not answer for the new one.
class DashboardHomeTest : public TodayTest {
protected:
    // The dashboard as the first page of a page stack, as the business home holds it.
    app::PageStack* showHome()
    {
        return show(new app::PageStack(new app::DashboardScreen(providers)));
    }
    bool figuresShown()
    {
        return waitFor([&] { return isShown("overview-figures"); });
    }
    // The change pill of a stat card, or null when it shows none.
    app::TonePill* changeOf(const QString& card)
    {
        auto* stat = shownWidget<app::VaStatCard>(card);
        return stat ? stat->changePill() : nullptr;
    }
    QString location() { return providers.read(app::routerProvider)->location(); }
};

TEST_F(DashboardHomeTest, EachRoleSeesItsPartsAndTiles)
{
    struct Case {
        std::vector<std::string> roles;
        QString label;
        bool panel;
        QStringList tiles;
        bool functions;
        bool badge;
    };
    // Without a role the account is labelled as a cashier and nothing but the notice is left. A
    // stock clerk gets the functions and two tiles but no figures, and the owner gets everything.
    const Case cases[] = {
        {{}, l.roleCashier(), false, {}, false, false},
        {{"stock_clerk"},
         l.roleStockClerk(),
         false,
         {"dashboard-quick-add-product", "dashboard-quick-receive"},
         true,
         false},
        {{"owner"},
         l.roleOwner(),
         true,
         {"dashboard-quick-add-product", "dashboard-quick-receive", "dashboard-quick-count"},
         true,
         true},
    };
    const QStringList allTiles{"dashboard-quick-add-product", "dashboard-quick-receive",
                               "dashboard-quick-count"};
    signInAs({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // The roles are changed while no page is shown, so the counts taken next belong to the
        // cases before.
        adoptRoles(c.roles);
        const qsizetype pendingBefore = pendingRequests();
        const qsizetype todayBefore = todayRequests();
        show(new app::DashboardScreen(providers));
        QCoreApplication::processEvents();
        EXPECT_TRUE(textsUnder("dashboard-account").contains(c.label));
        EXPECT_EQ(isShown("overview-panel"), c.panel);
        if (c.panel)
            EXPECT_TRUE(waitFor([&] { return todayRequests() > todayBefore; }));
        else
            EXPECT_EQ(todayRequests(), todayBefore);
        // Goes through the full list of tiles and not just the expected ones, so a tile too many
        // is found as well.
        for (const QString& tile : allTiles)
            EXPECT_EQ(isShown(tile), c.tiles.contains(tile)) << tile.toStdString();
        EXPECT_EQ(isShown("dashboard-functions"), c.functions);
        EXPECT_EQ(isShown("dashboard-nothing-here"), !c.functions);
        if (c.badge) {
            // The roles before, shown as long, never asked.
            EXPECT_EQ(pendingBefore, 0);
            // The badge comes with the server's answer, after the row itself is already shown.
            ASSERT_TRUE(waitFor([&] {
                auto* row = shownWidget<app::VaModuleRow>("dashboard-online-orders");
                return row && row->badgeText() == "3";
            }));
        }
        // Takes the page away before the next roles are adopted, since a page still there would
        // react to them and add its own requests.
        clearWindow();
        QCoreApplication::processEvents();
    }
}

TEST_F(DashboardHomeTest, WithoutARoleThePasswordAndTheSignOutStillWork)
{
    signInAs({});
    app::PageStack* stack = showHome();
    EXPECT_FALSE(shownWidget("dashboard-sell")) << "no staff member at the till";
    EXPECT_FALSE(shownWidget("area-inventory"));
    tap("dashboard-password");
    // The password page lies over the home on the same stack, so going back uncovers the home with
    // its sign-out.
    ASSERT_EQ(stack->depth(), 2);
    ASSERT_TRUE(waitFor([&] { return isShown("password-current"); }));
    tap("page-back");
    QCoreApplication::processEvents();
    tap("dashboard-sign-out");
    EXPECT_TRUE(waitFor([&] { return !signedIn() && isShown("sign-in-email"); }));
    // The sign-out's road ends at the server, before the fixture goes.
    EXPECT_TRUE(waitFor([&] { return signedOutAtServer(); }));
}

TEST_F(DashboardHomeTest, SignedOutAndInTheTitleRowStaysAboveThePage)
{
    pair(false);
    resizeTo(900, 300);
    show(new app::DashboardScreen(providers));
    EXPECT_TRUE(standsInThePageFrame(&window.window(), l.accountSignInTitle(), false));
    // A role without a badge, whose answer would build the page anew under the test.
    signInAs({"stock_clerk"});
    // The screen that showed the sign-in turns into the home by itself when the session starts.
    // The list of functions shows that this has happened before the frame is checked again.
    ASSERT_TRUE(waitFor([&] { return isShown("dashboard-functions"); }));
    EXPECT_TRUE(
        standsInThePageFrame(&window.window(), l.dashboardHello(QStringLiteral("Ann Lee")), false));
}

TEST_F(DashboardHomeTest, TheFiguresCompareWithYesterdayAndRankTheBestSellers)
{
    signInAs({"manager"});
    // The net goes from -1000 to 500, a gain of 1500. Measured against the size of yesterday's
    // net, 1000, that is 150.0%; dividing by -1000 would turn the gain into a loss.
    setDays(totals(4, 500), totals(2, -1000));
    backOffice.today["best_sellers"] =
        sellers({100, 1200, 300, 1100, 500, 900, 700, 800, 600, 1000, 400, 200}, "0.100");
    show(new app::DashboardScreen(providers));
    ASSERT_TRUE(figuresShown());
    app::TonePill* net = changeOf("overview-net");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->label(), "150.0%");
    EXPECT_EQ(net->tone(), app::VaTone::success);
    EXPECT_FALSE(changeOf("overview-average"));
    const QStringList best = textsUnder("overview-best-sellers");
    // Keeps the product names and leaves out the amounts and quantities that stand in the same
    // panel.
    const QStringList names = best.filter(QRegularExpression("^P\\d+$"));
    // The five highest revenues, 1200, 1100, 1000, 900 and 800, belong to P2, P4, P10, P6 and P8.
    // The server sent them unsorted, so the ranking is done by the app.
    EXPECT_EQ(names, (QStringList{"P2", "P4", "P10", "P6", "P8"}));
    // The quantity "0.100" is shown without its closing zeros.
    EXPECT_TRUE(best.contains(l.todayQuantitySold(u"0.1")));

    // Yesterday's net of 0: no change at all.
    setDays(totals(4, 500), totals(0, 0));
    backOffice.today["best_sellers"] = Json::array();
    clearWindow();
    show(new app::DashboardScreen(providers));
    ASSERT_TRUE(figuresShown());
    EXPECT_TRUE(textsUnder("overview-best-sellers").contains(l.todayNoSales()));
}

TEST_F(DashboardHomeTest, BestSellersOfEqualRevenueKeepTheServersOrder)
{
    // Enough sellers that an unstable sort reorders equal revenues.
    std::vector<std::int64_t> revenues;
    // Each third seller from P1 on has 900 and the others at most 139, so fourteen share first
    // place. The five shown must be the first five of those in the server's order.
    for (int i = 0; i < 40; ++i)
        revenues.push_back(i % 3 == 0 ? 900 : 100 + i);
    signInAs({"owner"});
    backOffice.today["best_sellers"] = sellers(revenues);
    show(new app::DashboardScreen(providers));
    ASSERT_TRUE(figuresShown());
    const QStringList names =
        textsUnder("overview-best-sellers").filter(QRegularExpression("^P\\d+$"));
    EXPECT_EQ(names, (QStringList{"P1", "P4", "P7", "P10", "P13"}));
}

TEST_F(DashboardHomeTest, AFailedLoadSaysWhyWithoutTheServersWordsAndRetries)
{
    struct Case {
        const char* name;
        bool offline;
        QString text;
    };
    const Case cases[] = {
        {"offline", true, l.dashFiguresOffline()},
        {"online", false, l.dashFiguresUnavailable()},
    };
    holdSyncStatus();
    signInAs({"owner"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = todayRequests();
        // The offline flag alone chooses the text, since the server gives the same 500 in both
        // cases.
        providers.notifier(app::syncControllerProvider).setState({.offline = c.offline});
        // One request fails, so the retry below is answered with figures.
        server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("reports/today"), 1);
        show(new app::DashboardScreen(providers));
        ASSERT_TRUE(waitFor([&] { return isShown("overview-unavailable"); }));
        EXPECT_TRUE(textsUnder("overview-unavailable").contains(c.text));
        EXPECT_EQ(textsUnder("overview-unavailable").size(), 1) << "only the notice's own text";

        // The notice stays while the new load runs, and the figures replace it.
        holdToday = true;
        tap("overview-retry");
        // Two more than before: the failed load and the retry, whose answer is still held.
        ASSERT_TRUE(waitFor([&] { return todayRequests() == before + 2; }));
        EXPECT_TRUE(isShown("overview-unavailable"));
        server.releaseHeld();
        ASSERT_TRUE(figuresShown());
        // Lifted before the next case, whose first load has to be answered at once.
        holdToday = false;
        clearWindow();
    }
}

TEST_F(DashboardHomeTest, ARetryAnsweredBeforeAnEarlierOneShowsTheNewerFigures)
{
    signInAs({"owner"});
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("reports/today"), 1);
    // Counts the loads that brought a report. It is shared with the running loads, which may end
    // after the code that started them.
    auto answered = std::make_shared<int>(0);
    auto* load = new app::TodayLoad(
        providers,
        [answered](const app::ManagerApi& api) {
            // The client and the counter are passed as parameters because captures live in the
            // lambda object, which is gone after this statement, while the coroutine goes on. The
            // counter is copied into the coroutine's frame and stays valid there.
            return [](const app::ManagerApi& client,
                      std::shared_ptr<int> count) -> QCoro::Task<app::TodayReport> {
                app::TodayReport report = co_await app::loadTodayReport(client);
                // A load that fails does not get here, so the first 500 leaves the count at 0.
                ++*count;
                co_return report;
            }(api, answered);
        },
        &window.window());
    // The panel gets the load by reference and the window is its parent, so the test can still
    // read the report from it at the end.
    show(new app::TodayPanel(providers, *load));
    ASSERT_TRUE(waitFor([&] { return isShown("overview-retry"); }));

    holdToday = true;
    setDays(totals(1, 111), totals(1, 100));
    tap("overview-retry");
    // The first retry must have reached the server before the hold is lifted and the figures are
    // changed. Otherwise it could be answered at once or with 222, and there would be no older
    // answer left to come last.
    ASSERT_TRUE(waitFor([&] { return todayRequests() == 2; }));
    holdToday = false;
    setDays(totals(1, 222), totals(1, 100));
    tap("overview-retry");
    // A count of 1 is the second retry, which overtook the first.
    ASSERT_TRUE(waitFor([&] { return *answered == 1 && isShown("overview-figures"); }));
    EXPECT_TRUE(textsUnder("overview-net").contains(app::shownAmount(222)));

    // Releases the one answer still held, the older report with 111.
    ASSERT_EQ(server.releaseHeld(), 1);
    // Waits until the older load has ended as well; before that, the figures could not show
    // whether it was dropped.
    ASSERT_TRUE(waitFor([&] { return *answered == 2; }));
    EXPECT_TRUE(textsUnder("overview-net").contains(app::shownAmount(222)))
        << "the older answer came last and is dropped";
    EXPECT_EQ(load->report()->today.net, 222);
}

TEST_F(DashboardHomeTest, AReportThatDoesNotReadShowsTheNoticeNotACrash)
{
    const std::pair<const char*, std::function<void(Json&)>> faults[] = {
        {"a fractional net", [](Json& r) { r["today"]["net"] = 12.5; }},
        {"a missing count", [](Json& r) { r["yesterday"].erase("sales"); }},
        {"a quantity that is no number", [](Json& r) { r["best_sellers"] = sellers({1}, "x"); }},
        {"no report at all", [](Json& r) { r = Json::array(); }},
    };
    signInAs({"owner"});
    // Each case starts again from this copy, so that one spoiled field does not carry over to the
    // next.
    const Json good = backOffice.today;
    for (const auto& [name, spoil] : faults) {
        SCOPED_TRACE(name);
        backOffice.today = good;
        spoil(backOffice.today);
        show(new app::DashboardScreen(providers));
        EXPECT_TRUE(waitFor([&] { return isShown("overview-unavailable"); }));
        clearWindow();
    }
}

TEST_F(DashboardHomeTest, AStaffSignInOrAResizeRebuildsThePageWithoutLoadingAgain)
{
    signInAs({"owner"});
    resizeTo(900, 500);
    show(new app::DashboardScreen(providers));
    ASSERT_TRUE(figuresShown());
    EXPECT_FALSE(shownWidget("dashboard-sell"));
    // The page shown, not the one going.
    const auto scrollBar = [&]() -> QScrollBar* {
        // A rebuilt page can exist beside the old one until that is deleted, and both have the
        // same name, so the visible one is taken.
        for (auto* page : window.window().findChildren<QScrollArea*>(QStringLiteral("page-body")))
            if (page->isVisible())
                return page->verticalScrollBar();
        return nullptr;
    };
    scrollBar()->setValue(240);
    // The manager's session stays as it is. A staff member at the till is what brings up the sell
    // button.
    providers.notifier(app::staffSessionProvider)
        .setState(app::StaffSession{"user-1", "Ann Lee", "owner", std::nullopt});
    ASSERT_TRUE(waitFor([&] { return isShown("dashboard-sell"); }));
    // The rebuilt page has a new scroll bar, which may be missing or still at 0 for a moment, so
    // the position is waited for.
    EXPECT_TRUE(waitFor([&] { return scrollBar() && scrollBar()->value() == 240; }))
        << "kept where it was";
    resizeTo(1200);
    resizeTo(560);
    ASSERT_TRUE(figuresShown());
    // One request for the whole test: the staff sign-in and both resizes use the report already
    // loaded.
    EXPECT_EQ(todayRequests(), 1);
}

TEST_F(DashboardHomeTest, TheSearchFindsEveryWordAndSaysWhatFoundNothing)
{
    signInAs({"stock_clerk"});
    resizeTo(560);
    show(new app::DashboardScreen(providers));
    auto* search = shownWidget<QLineEdit>("dashboard-search");
    ASSERT_TRUE(search);
    // The two spaces show that the query is split into words and an empty piece between them does
    // no harm. Both words must match, so the products row is left out.
    search->setText("stock  levels");
    QCoreApplication::processEvents();
    EXPECT_TRUE(isShown("dashboard-stock"));
    EXPECT_FALSE(shownWidget("dashboard-products"));
    search->setText("zzz");
    QCoreApplication::processEvents();
    EXPECT_TRUE(textsUnder("dashboard-search-empty").contains(l.navSearchEmpty(u"zzz")));

    // The query "zzz" is still set when the window grows, and it matches no function. If it went
    // on filtering, the list would be empty with no field in sight to clear it.
    resizeTo(900);
    EXPECT_FALSE(shownWidget("dashboard-search")) << "the search is for narrow windows";
    EXPECT_TRUE(isShown("dashboard-products")) << "and no hidden query filters the list";
}

TEST_F(DashboardHomeTest, TheAccountCardStandsBesideFrom1180)
{
    signInAs({"owner"});
    // One pixel on either side of the limit: at 1179 the account stands below the functions, at
    // 1180 to the right of them and no lower.
    for (const auto& [width, beside] : {std::pair{1179, false}, std::pair{1180, true}}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        show(new app::DashboardScreen(providers));
        QWidget* account = shownWidget("dashboard-account");
        QWidget* functions = shownWidget("dashboard-functions");
        ASSERT_TRUE(account && functions);
        // Both corners are mapped to the window, because positions inside different parents cannot
        // be compared.
        const QPoint a = account->mapTo(&window.window(), QPoint());
        const QPoint f = functions->mapTo(&window.window(), QPoint());
        EXPECT_EQ(a.x() > f.x(), beside);
        EXPECT_EQ(a.y() > f.y(), !beside);
        clearWindow();
    }
}

TEST_F(DashboardHomeTest, AModuleOpensOverTheHomeOrAtItsPath)
{
    signInAs({"owner"});
    struct Case {
        const char* name;
        int width;
        bool routed;
        const char* row;
        QString path; // empty: pushed over the home
    };
    // A module gets its own path when the page is both wide and inside the router, and otherwise
    // it is pushed over the home. A till location goes to its path even when narrow and outside
    // the router.
    const Case cases[] = {
        {"compact inside the router", 560, true, "dashboard-transfers", {}},
        {"wide outside the router", 1000, false, "dashboard-transfers", {}},
        {"wide inside the router", 1000, true, "dashboard-transfers", "/business/transfers"},
        {"a till location", 560, false, "dashboard-route-sales", "/sales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the path, since a case before may have moved it and the comparison at the end
        // would then prove nothing.
        providers.read(app::routerProvider)->go(QStringLiteral("/dashboard"));
        resizeTo(c.width);
        auto* stack = new app::PageStack(new app::DashboardScreen(providers));
        QWidget* page = stack;
        // Being inside the router is imitated by a parent widget with the object name
        // "routed-page"; the stack itself is the same in all the cases.
        if (c.routed) {
            page = new QWidget;
            page->setObjectName("routed-page");
            (new QVBoxLayout(page))->addWidget(stack);
        }
        show(page);
        auto* row = shownWidget<app::VaModuleRow>(c.row);
        ASSERT_TRUE(row);
        row->click();
        QCoreApplication::processEvents();
        if (c.path.isEmpty()) {
            EXPECT_EQ(stack->depth(), 2);
            EXPECT_TRUE(shownWidget("transfers-screen"));
        } else {
            // The home stays alone on its stack, so the module was not opened twice, once by path
            // and once on top.
            EXPECT_EQ(stack->depth(), 1);
            EXPECT_EQ(location(), c.path);
        }
        clearWindow();
    }
}

} // namespace
} // namespace pos::test
