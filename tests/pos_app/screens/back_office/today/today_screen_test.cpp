// The today report: the change against yesterday by now, the figures of a day without sales,
// the locations, the rows by the till layout, a refresh that keeps the old figures until the new
// ones, and a report that does not read; then the way through the business home end to end.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/business_home.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/today/today_figures.h"
#include "pos_app/screens/back_office/today/today_screen.h"
#include "pos_app/screens/back_office/today/today_view.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/page_stack.h"
#include "tests/pos_app/screens/back_office/today/today_fixture.h"

#include <QLineEdit>

namespace pos::test {
namespace {

using Shown = app::ManagerLoaderBase::Shown;

// The percent is the difference over the size of yesterday's figure, so a negative yesterday still
// gives a rise its plus sign: 100 against -50 is 150 / 50, "+300.0%".
TEST(TodayChange, IsThePercentWithOneDecimalAndItsSign)
{
    struct Case {
        std::int64_t today;
        std::int64_t yesterday;
        // Empty where yesterday is zero, since there is nothing to divide by; two equal days that
        // are not zero still give "+0.0%".
        std::optional<QString> text;
    };
    // 1 against 3 is -2 / 3, or -66.67 percent, which checks the rounding to one decimal. In the
    // last case the difference is 2^63, one more than a signed 64-bit integer holds, so
    // subtracting before widening would overflow.
    const Case cases[] = {
        {12000, 10000, "+20.0%"},
        {5000, 20000, "-75.0%"},
        {7, 7, "+0.0%"},
        {100, -50, "+300.0%"},
        {0, 0, std::nullopt},
        {500, 0, std::nullopt},
        {1, 3, "-66.7%"},
        // Far apart in 64 bits: no wrap.
        {INT64_MAX, -1, "+922337203685477580800.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.today << " against " << c.yesterday);
        EXPECT_EQ(app::dayChangeText(c.today, c.yesterday), c.text);
    }
    // The ratio itself is a fraction, not a percent: (500 + 1000) / 1000 is 1.5, which a double
    // holds exactly, so plain equality is enough.
    EXPECT_EQ(app::relativeChange(500, -1000), 1.5);
    EXPECT_EQ(app::relativeChange(500, 0), std::nullopt);
}

class TodayScreenTest : public TodayTest {
protected:
    // Set the fake report and the signed-in manager before calling this, because the screen asks
    // for the report as it loads.
    app::TodayScreen* open(int width = 1024)
    {
        resizeTo(width);
        auto* screen = show(new app::TodayScreen(providers));
        // Loading also ends when the problem panel comes up, so a return from here does not prove
        // that the figures are shown.
        EXPECT_TRUE(waitFor([&] { return screen->loader()->shown() != Shown::loading; }));
        return screen;
    }
    // Null when no visible card has that name.
    app::TodayFigureCard* card(const char* key) { return shownWidget<app::TodayFigureCard>(key); }
    // The cards' top edges, in the window.
    QList<int> cardTops()
    {
        // Cards in one row share a top edge, so equal numbers mean the same row. All four cards
        // must be shown, as none is checked for null.
        QList<int> tops;
        for (const char* key : {"today-net", "today-sales", "today-average", "today-returns"})
            tops << card(key)->mapTo(&window.window(), QPoint()).y();
        return tops;
    }
};

TEST_F(TodayScreenTest, TheCardsShowTheDayAgainstYesterdayByNow)
{
    signInAs({"owner"});
    // Net 12000 against 10000 gives the +20.0% below. Yesterday's zero sales leave the sales card
    // without a change, though its caption still has a figure to show.
    setDays(totals(3, 12000, 700, 2), totals(0, 10000));
    open();
    ASSERT_TRUE(card("today-net"));
    EXPECT_EQ(card("today-net")->valueText(), app::shownAmount(12000));
    EXPECT_EQ(card("today-net")->captionText(), l.todayYesterdayByNow(app::shownAmount(10000)));
    EXPECT_EQ(card("today-net")->changeText(), app::ltrIsolated(QStringLiteral("+20.0%")));
    EXPECT_EQ(card("today-sales")->valueText(), "3");
    EXPECT_EQ(card("today-sales")->captionText(), l.todayYesterdayByNow(u"0"))
        << "the caption stays without a change";
    EXPECT_EQ(card("today-sales")->changeText(), QString());
    EXPECT_EQ(card("today-returns")->captionText(), l.todayReturnCount(2));
    EXPECT_EQ(card("today-average")->captionText(), QString());
}

TEST_F(TodayScreenTest, ADayWithoutSalesAndTheLocations)
{
    signInAs({"manager"});
    // With zero sales, totals() sends a null average instead of dividing by zero, and the card
    // shows a dash for it.
    setDays(totals(0, 0), totals(0, 0));
    backOffice.today["locations"] =
        Json::array({{{"location", "Main Street"}, {"sales", 0}, {"total", 0}}});
    open();
    EXPECT_EQ(card("today-average")->valueText(), "—");
    EXPECT_EQ(card("today-sales")->valueText(), "0");
    EXPECT_TRUE(isShown("today-best-sellers-empty"));
    EXPECT_FALSE(shownWidget("today-by-location")) << "one location";

    // The fake server builds its answer when asked, so these edits reach the screen only through
    // the refresh.
    backOffice.today["locations"].push_back(
        {{"location", "Harbour Road"}, {"sales", 4}, {"total", 3100}});
    // The revenues are deliberately out of order: a screen that sorted them would show P2, P3, P1.
    backOffice.today["best_sellers"] = sellers({100, 900, 500});
    tap("today-refresh");
    ASSERT_TRUE(waitFor([&] { return shownWidget("today-by-location"); }));
    const QStringList locations = textsUnder("today-by-location");
    EXPECT_TRUE(locations.contains("Main Street") && locations.contains("Harbour Road"));
    EXPECT_TRUE(locations.contains(l.todaySalesCount(4)));
    // The pattern keeps the names and drops the other texts of each row, such as quantities and
    // amounts.
    EXPECT_EQ(textsUnder("today-best-sellers").filter(QRegularExpression("^P\\d$")),
              (QStringList{"P1", "P2", "P3"}))
        << "every best seller, in the server's order";
}

TEST_F(TodayScreenTest, TheCardsStandByTheTillLayout)
{
    signInAs({"owner"});
    struct Case {
        const char* name;
        int width;
        // Only whether neighbours match counts: {0, 0, 1, 1} means the second card is level with
        // the first, the third is not level with the second, and the fourth is level with the
        // third.
        QList<int> rowOf; // each card's row
    };
    const Case cases[] = {
        {"phone", 400, {0, 1, 2, 3}},
        {"tablet", 700, {0, 0, 1, 1}},
        {"desktop", 1024, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.width);
        const QList<int> tops = cardTops();
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(tops[i] == tops[i - 1], c.rowOf[i] == c.rowOf[i - 1]) << i;
        // Each width starts from an empty window, so that the card lookup cannot find a card of
        // the previous screen.
        clearWindow();
    }
    // The same screen follows the window.
    open(1024);
    resizeTo(400);
    const QList<int> tops = cardTops();
    EXPECT_LT(tops[0], tops[1]);
}

TEST_F(TodayScreenTest, RefreshKeepsTheOldFiguresUntilTheNewOnes)
{
    signInAs({"owner"});
    setDays(totals(1, 1000), totals(1, 1000));
    open();
    // Set only after the first load, which would otherwise wait for an answer that is never
    // released.
    holdToday = true;
    setDays(totals(2, 4000), totals(1, 1000));
    tap("today-refresh");
    // The first request came from opening the screen. Waiting for the second proves the refresh is
    // under way when the old figure is checked, and that there is an answer to release.
    ASSERT_TRUE(waitFor([&] { return todayRequests() == 2; }));
    EXPECT_EQ(card("today-net")->valueText(), app::shownAmount(1000));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] {
        // The card is looked up afresh on each try and may be null for a moment, because the page
        // is rebuilt when the new report arrives.
        return card("today-net") && card("today-net")->valueText() == app::shownAmount(4000);
    }));
    EXPECT_EQ(card("today-net")->changeText(), app::ltrIsolated(QStringLiteral("+300.0%")));
}

TEST_F(TodayScreenTest, AReportThatDoesNotReadShowsTheProblemPanel)
{
    signInAs({"owner"});
    // A fraction where totals() puts a whole number or null; this one field is enough to make the
    // whole report unreadable.
    backOffice.today["today"]["average_sale"] = 10.5;
    app::TodayScreen* screen = open();
    EXPECT_EQ(screen->loader()->shown(), Shown::problem);
    EXPECT_TRUE(isShown("manager-problem-retry"));
}

// An owner at the till opens the business home, reads today's figures, opens the today report,
// refreshes it and comes back, finds a function by its words and opens it, and signs out.
TEST_F(TodayScreenTest, FromTheBusinessHomeToTheReportAndBack)
{
    signInAs({"owner"});
    backOffice.today["best_sellers"] = sellers({300, 500});
    resizeTo(560);
    auto* home = show(new app::BusinessHome(providers));
    ASSERT_TRUE(waitFor([&] { return isShown("overview-figures"); }));
    // The home puts the higher revenue first, P2 with 500 before P1 with 300, whereas the report
    // keeps the server's order.
    EXPECT_EQ(textsUnder("overview-best-sellers").filter(QRegularExpression("^P\\d$")),
              (QStringList{"P2", "P1"}));

    tap("dashboard-today");
    ASSERT_TRUE(waitFor([&] { return isShown("today-net"); }));
    tap("today-refresh");
    // One request each for the home's figures, the opened report and the refresh.
    ASSERT_TRUE(waitFor([&] { return todayRequests() == 3; }));
    ASSERT_TRUE(waitFor([&] { return isShown("today-net") && isShown("page-back"); }));
    tap("page-back");
    ASSERT_TRUE(waitFor([&] { return isShown("dashboard-search"); }));

    QTest::keyClicks(shownWidget<QLineEdit>("dashboard-search"), "receive");
    ASSERT_TRUE(waitFor([&] { return isShown("dashboard-receive"); }));
    EXPECT_FALSE(shownWidget("dashboard-products"));
    tap("dashboard-receive");
    // The home's own first page counts as one, so a single opened screen makes the depth two.
    ASSERT_EQ(home->pages()->depth(), 2) << "the receive screen over the home";
    home->pages()->pop();
    ASSERT_TRUE(waitFor([&] { return isShown("dashboard-sign-out"); }));
    tap("dashboard-sign-out");
    EXPECT_TRUE(waitFor([&] { return !signedIn() && isShown("sign-in-email"); }));
    // Checked apart from the sign-in page: the session must also be ended at the server, by a
    // DELETE of its token, and that request may arrive later.
    EXPECT_TRUE(waitFor([&] { return signedOutAtServer(); }));
}

} // namespace
} // namespace pos::test
