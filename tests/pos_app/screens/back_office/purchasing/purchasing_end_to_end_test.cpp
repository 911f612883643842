// Buying from a supplier as a manager does it from the module list: order two products and send
// the order, receive part of it and then the rest, see the bill on the supplier's statement, pay
// part of it, return one item, and find the payables agreeing.
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"

#include <QToolButton>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

class PurchasingEndToEndTest : public PurchasingTest {};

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
