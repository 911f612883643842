// Counting stock in and out as a new user would, from the module screens the back office opens:
// a delivery of three scans that clears a low-stock row, and a transfer of a pack and a single,
// sent, then received.
#include "pos_app/screens/back_office/kit/navigation.h"
#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"

namespace pos::test {
namespace {

// Drives the stock modules through the widgets a user touches, then checks the outcome in the fake
// catalogue's stock. openModule builds the screen for a module id and puts it in place of the page
// before; shownWhenLoaded then waits for a key to appear, since the screens fill from the fake
// server. The till's location is stored before a form opens, because the form reads it to pick its
// starting place.
class StockEndToEndTest : public StockTest {
protected:
    void openModule(const char* id)
    {
        open(app::makeModuleScreen(providers, QString::fromLatin1(id)));
        settle();
    }
    bool shownWhenLoaded(const QString& key)
    {
        return waitFor([&] { return window.shown(key); });
    }
};

TEST_F(StockEndToEndTest, ADeliveryOfThreeScansRaisesTheStockAndClearsItsLowStockRow)
{
    // Nothing is in stock at the start, so v1 is under its level of 2.500 and gets a row. Three
    // singles make 3.000, which is above it.
    stock.reorderLevels = {{"v1", "loc-1", "2.500"}};
    openModule("low-stock");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("low-0")));

    setTillLocation({{"id", "loc-1"}, {"name", "Main street"}});
    openModule("receive");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("receive-supplier")));
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    // One scan by each route: into the field, as keys to whatever has the focus, and from the
    // till's scanners. All three must land on one line for it to read 3.
    typeScan(QStringLiteral("590123"));
    wedgeScan(QStringLiteral("590123"));
    hardwareScan(QStringLiteral("590123"));
    ASSERT_TRUE(
        waitFor([&] { return quantityOf(QStringLiteral("590123")) == QStringLiteral("3"); }));
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    press(QStringLiteral("delivery-done-ok"));
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "3.000");

    // open deletes the page before, so this is a new low-stock screen and not the one that showed
    // the row.
    openModule("low-stock");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("low-stock-empty")));
}

TEST_F(StockEndToEndTest, ATransferOfAPackAndASingleIsSentThenReceived)
{
    setTillLocation({{"id", "loc-1"}});
    // The pack holds 12, so a pack and a single are 13 units of v1: sending takes loc-1 from
    // 20.000 to 7.000, and receiving puts 13.000 in loc-2, which started with none.
    catalogue.products[0]["variants"][0]["stock"] =
        Json::array({{{"location_id", "loc-1"}, {"quantity", "20.000"}}});
    openModule("transfers");
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfers-empty")));
    window.click(QStringLiteral("transfer-new"));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfer-to")));
    choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
    typeScan(QStringLiteral("590999"));
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return !quantityOf(QStringLiteral("590123")).isEmpty(); }));
    window.click(QStringLiteral("transfer-save-send"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.transferSentDone(QStringLiteral("101")); }));
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfer-tr-new-1")));
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "7.000");

    QTest::mouseClick(window.find<QWidget>(QStringLiteral("transfer-tr-new-1")), Qt::LeftButton);
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfer-receive")));
    window.click(QStringLiteral("transfer-receive"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] {
        return window.text(QStringLiteral("transfer-status")) == l.transferStatusReceived();
    }));
    EXPECT_EQ(catalogue.stockOf("v1", "loc-2"), "13.000");
    stack->pop();
    ASSERT_TRUE(shownWhenLoaded(QStringLiteral("transfers-empty"))) << "none on the way any more";
}

} // namespace
} // namespace pos::test
