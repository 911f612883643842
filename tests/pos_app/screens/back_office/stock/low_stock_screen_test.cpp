// The low-stock screen against the fake server: one read, its rows as the server sends them,
// quantities as a person reads them, and the rows that a delivery clears.
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/stock/low_stock_screen.h"
#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"

namespace pos::test {
namespace {

// Checks the low-stock list by preparing the fake stock data, opening the screen and reading the
// row texts back. openScreen waits until the loader shows content, and rowText reads one part of a
// row by its index, so the answer has to be set before the screen opens. One test goes through
// answers from no data at all to quantities sent as JSON numbers; the other makes the first read
// fail and recovers with the reload button.
class LowStockScreenTest : public StockTest {
protected:
    app::LowStockScreen* openScreen()
    {
        auto* screen = open(new app::LowStockScreen(providers));
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value; the screen is returned even when the wait runs out.
        EXPECT_TRUE(waitFor(
            [&] { return screen->loader()->shown() == app::ManagerLoaderBase::Shown::content; }));
        return screen;
    }
    QString rowText(int row, const char* part) const
    {
        return figure(QStringLiteral("low-%1-%2").arg(row).arg(QLatin1String(part)));
    }
};

TEST_F(LowStockScreenTest, EachRowShowsItsLocationReorderLevelAndOnHandAsAPersonReadsThem)
{
    struct Case {
        const char* name;
        Json answer;
        QString title, subtitle, onHand; // of the first row; empty title for the empty list
    };
    const Case cases[] = {
        {"no data", Json::object(), {}, {}, {}},
        {"an empty list", {{"data", Json::array()}}, {}, {}, {}},
        {"decimals",
         {{"data",
           {{{"name", "Ibuprofen"},
             {"location", "Main street"},
             {"reorder_level", "10.500"},
             {"on_hand", "0.000"}}}}},
         QStringLiteral("Ibuprofen"),
         QStringLiteral("Main street · Reorder level: 10.5"),
         QStringLiteral("0")},
        {"nothing but the location",
         {{"data", {{{"location", "Warehouse"}}}}},
         QString(),
         QStringLiteral("Warehouse · Reorder level: 0"),
         QStringLiteral("0")},
        {"numbers",
         {{"data", {{{"name", "Zinc"}, {"reorder_level", 4}, {"on_hand", -2.25}}}}},
         QStringLiteral("Zinc"),
         QStringLiteral("Reorder level: 4"),
         QStringLiteral("-2.25")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock.lowStockAnswer = c.answer;
        openScreen();
        // The subtitle tells the empty-list cases apart, because the row with nothing but a
        // location has an empty title too.
        if (c.subtitle.isEmpty()) {
            EXPECT_EQ(window.text(QStringLiteral("low-stock-empty")), l.invNothingLow());
            continue;
        }
        EXPECT_EQ(rowText(0, "title"), c.title);
        EXPECT_EQ(rowText(0, "subtitle"), c.subtitle);
        EXPECT_EQ(rowText(0, "trailing"), c.onHand);
        EXPECT_TRUE(window.shown(QStringLiteral("low-0-warning")));
    }
    // Five cases open the screen five times, so five requests mean one read for each opening.
    EXPECT_EQ(server.requestsTo(QStringLiteral("stock/low")).size(), 5);
    EXPECT_EQ(server.requestsTo(QStringLiteral("stock/low")).back().query, QString());
}

TEST_F(LowStockScreenTest, AFailedReadShowsTheProblemAndTheRefreshAsksAgain)
{
    // The fault covers one request, so the reload gets a real answer.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("stock/low"), 1);
    auto* screen = open(new app::LowStockScreen(providers));
    ASSERT_TRUE(waitFor(
        [&] { return screen->loader()->shown() == app::ManagerLoaderBase::Shown::problem; }));
    // Set only after the failed read, so the row can come only from the second one.
    stock.reorderLevels = {{"v1", "loc-1", "10.500"}};
    window.click(QStringLiteral("manager-reload"));
    ASSERT_TRUE(waitFor([&] { return rowText(0, "trailing") == QStringLiteral("0"); }));
    EXPECT_EQ(rowText(0, "title"), QStringLiteral("Ibuprofen \u2013 200 mg"));
}

} // namespace
} // namespace pos::test
