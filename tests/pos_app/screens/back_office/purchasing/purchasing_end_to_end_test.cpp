// Buying from a supplier as a manager does it, from the back-office home and the module list: order
// two products and send the order, receive part of it and then the rest, see the bill on the
// supplier's statement, pay part of it, return one item, and find the payables agreeing.
#include "pos_app/screens/back_office/dashboard_screen.h"
#include "pos_app/screens/back_office/manager/manager_sign_in_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"
#include "tests/pos_app/screens/timed_click.h"

#include <QApplication>
#include <QScopeGuard>
#include <QToolButton>

namespace pos::test {
namespace {

class PurchasingEndToEndTest : public PurchasingTest {};

// Mended: the second click of a double click on "Receive what arrived" received the whole rest
// once the order had loaded again, and the supplier was billed twice. From the sign-in and the
// back-office home, as a manager goes there.
TEST_F(PurchasingEndToEndTest, ReceiveWhatArrivedDoubleClickedRecordsOneReceipt)
{
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(400);
    const auto restore =
        qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
    Json& order =
        purchasing.addOrder("sup-1", "loc-1",
                            {{{"variant_id", "v1"}, {"quantity", "24"}, {"unit_cost", 450}},
                             {{"variant_id", "v2"}, {"quantity", "12"}, {"unit_cost", 120}}});
    order["status"] = "ordered";
    // The manager signs in with the form, then opens the orders from the back-office home.
    awaitTask(providers.notifier(app::managerSessionProvider).signOut());
    ASSERT_FALSE(signedIn());
    open(new app::ManagerSignInScreen(providers));
    for (const auto& [key, typed] :
         {std::pair{"manager-business", "corner"}, std::pair{"manager-email", "bo@corner.test"},
          std::pair{"manager-password", "secret-1"}})
        type(QString::fromLatin1(key), QString::fromLatin1(typed));
    click(QStringLiteral("manager-sign-in-button"));
    ASSERT_TRUE(waitFor([&] { return signedIn(); }));
    EXPECT_EQ(count("POST", QStringLiteral("auth/token")), 1);
    app::installScreenParts(providers);
    open(new app::DashboardScreen(providers));
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("dashboard-purchase-orders")); }));
    click(QStringLiteral("dashboard-purchase-orders"));
    const QString row = QStringLiteral("po-") + QString::fromStdString(order["number"]);
    ASSERT_TRUE(waitFor([&] { return shown(row); }));
    click(row);
    const QString first =
        QStringLiteral("receive-") + QString::fromStdString(order["items"][0]["id"]);
    const QString second =
        QStringLiteral("receive-") + QString::fromStdString(order["items"][1]["id"]);
    ASSERT_TRUE(waitFor([&] { return field(first) != nullptr; }));
    type(first, QStringLiteral("10"));
    type(second, QStringLiteral("6"));

    const quint64 time = 5'000'000;
    clickAt(shownOne<QWidget>(QStringLiteral("po-receive")), time);
    // The second click while the receipt is on its way, then once the order has loaded again
    // and "Receive what arrived" stands there anew with what is still due.
    if (QWidget* still = shownOne<QWidget>(QStringLiteral("po-receive")))
        clickAt(still, time + 50);
    ASSERT_TRUE(waitFor([&] { return snack() == l.purReceivedDone(); }));
    ASSERT_TRUE(waitFor([&] { return field(first) && field(first)->text() == u"14"; }));
    clickAt(shownOne<QWidget>(QStringLiteral("po-receive")), time + 120);
    settle();

    EXPECT_EQ(catalogue.goodsReceipts.size(), 1u);
    EXPECT_EQ(count("POST", QStringLiteral("goods-receipts")), 1);
    const Json items = lastBody(QStringLiteral("goods-receipts"))["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["quantity"], "10");
    EXPECT_EQ(items[1]["quantity"], "6");
    EXPECT_EQ(textOf(QStringLiteral("po-status")), l.purPartlyReceived());
    EXPECT_EQ(field(second)->text(), QStringLiteral("6"));
    EXPECT_EQ(purchasing.balanceOf("sup-1"), 10 * 450 + 6 * 120) << "billed once";
}

TEST_F(PurchasingEndToEndTest, OrderReceivePayAndReturnAndTheAccountsAgree)
{
    openModule("purchase-orders");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("purchase-orders-empty")); }));
    auto* newOrder = shownOne<QToolButton>(QStringLiteral("po-new"));
    ASSERT_TRUE(newOrder);
    EXPECT_EQ(newOrder->text(), l.purNewOrder()); // the wide button names its action
    click(QStringLiteral("po-new"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("lines-add")); }));
    choose(QStringLiteral("po-supplier"), QStringLiteral("sup-1"));
    choose(QStringLiteral("po-location"), QStringLiteral("loc-1"));
    addLine("v1");
    addLine("v2");
    type(QStringLiteral("line-1-quantity"), QStringLiteral("10"));
    type(QStringLiteral("line-1-cost"), QStringLiteral("4.50"));
    type(QStringLiteral("line-2-quantity"), QStringLiteral("2.5"));
    type(QStringLiteral("line-2-cost"), QStringLiteral("2"));
    click(QStringLiteral("po-send"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("po-PO-1001")); }));
    EXPECT_EQ(textOf(QStringLiteral("po-PO-1001-subtitle")), l.purOrdered());

    click(QStringLiteral("po-PO-1001"));
    const Json& order = purchasing.orders[0];
    const QString first =
        QStringLiteral("receive-") + QString::fromStdString(order["items"][0]["id"]);
    const QString second =
        QStringLiteral("receive-") + QString::fromStdString(order["items"][1]["id"]);
    ASSERT_TRUE(waitFor([&] { return field(first) != nullptr; }));
    type(first, QStringLiteral("4"));
    type(second, QString());
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(
        waitFor([&] { return textOf(QStringLiteral("po-status")) == l.purPartlyReceived(); }));
    ASSERT_TRUE(waitFor([&] { return field(first) && field(first)->text() == u"6"; }));
    EXPECT_EQ(field(second)->text(), QStringLiteral("2.5"));
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("po-status")) == l.purReceived(); }));
    EXPECT_FALSE(field(first));
    stack->back();
    ASSERT_TRUE(
        waitFor([&] { return textOf(QStringLiteral("po-PO-1001-subtitle")) == l.purReceived(); }));

    // The bill on the statement: 10 × 4.50 and 2.5 × 2.00.
    stack->back();
    openModule("suppliers");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-Acme Health")); }));
    click(QStringLiteral("supplier-Acme Health"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-pay")); }));
    EXPECT_EQ(plain(textOf(QStringLiteral("supplier-owed"))), QStringLiteral("Owed: 50.00"));
    EXPECT_EQ(textOf(QStringLiteral("entry-1-subtitle")), l.purBill());

    click(QStringLiteral("supplier-pay"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("form-amount")) != nullptr; }));
    EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("form-amount"))->text(), QStringLiteral("50.00"));
    fill(QStringLiteral("form-amount"), QStringLiteral("20"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(
        waitFor([&] { return plain(textOf(QStringLiteral("supplier-owed"))) == u"Owed: 30.00"; }));
    EXPECT_EQ(plain(textOf(QStringLiteral("entry-1-trailing"))),
              QStringLiteral("\u221220.00 \u2192 30.00"));

    click(QStringLiteral("supplier-return"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("return-save")); }));
    choose(QStringLiteral("return-location"), QStringLiteral("loc-1"));
    addLine("v1");
    type(QStringLiteral("line-1-cost"), QStringLiteral("4.50"));
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(
        waitFor([&] { return plain(textOf(QStringLiteral("supplier-owed"))) == u"Owed: 25.50"; }));

    openModule("payables");
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("payable-Acme Health")); }));
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-total"))),
              QStringLiteral("Owed to suppliers: 25.50"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payable-Acme Health-trailing"))),
              QStringLiteral("25.50"));
    EXPECT_EQ(plain(textOf(QStringLiteral("payables-overdue"))), QStringLiteral("Overdue: 0.00"))
        << "the bill is of today";
}

} // namespace
} // namespace pos::test
