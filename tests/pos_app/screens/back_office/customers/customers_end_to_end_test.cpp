// A customer account kept from the manager home against the fake business over loopback: a new
// customer, an invoice, and a payment whose answer is lost on the way back once, taken once.
#include "pos_app/screens/back_office/manager/manager_area_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "tests/pos_app/screens/back_office/accounting/accounting_fixture.h"

namespace pos::test {
namespace {

class CustomersEndToEndTest : public AccountingTest {
protected:
    CustomersEndToEndTest()
    {
        today(QDate(2026, 3, 5));
        accounting.started = true;
        app::installScreenParts(providers);
    }
    // The shown widget of that name: a page loaded again leaves its old one for a moment.
    QAbstractButton* shownButton(const QString& name)
    {
        for (auto* button : window.window().findChildren<QAbstractButton*>(name))
            if (button->isVisibleTo(&window.window()) && button->isEnabled())
                return button;
        return nullptr;
    }
    void pressShown(const QString& name)
    {
        ASSERT_TRUE(waitFor([&] { return shownButton(name) != nullptr; })) << name.toStdString();
        shownButton(name)->click();
        QCoreApplication::processEvents();
    }
    void answer(const QString& field, const QString& text, const QString& save)
    {
        ASSERT_TRUE(waitFor([&] { return inDialog(field) != nullptr; }));
        auto* typed = inDialog<QLineEdit>(field);
        ASSERT_TRUE(typed);
        typed->clear();
        QTest::keyClicks(typed, text);
        press(save);
    }
    QString balance()
    {
        for (auto* text :
             window.window().findChildren<app::ThemedText*>(QStringLiteral("customer-balance")))
            if (text->isVisibleTo(&window.window()))
                return plain(text->text());
        return {};
    }
};

TEST_F(CustomersEndToEndTest, ANewCustomerInvoicedAndPaidWithTheAnswerLostOnceOwesTheRest)
{
    open(new QWidget);
    stack->push(new app::ManagerAreaScreen(providers));
    pressShown(QStringLiteral("manager-accounting"));
    pressShown(QStringLiteral("accounting-customers"));

    pressShown(QStringLiteral("customer-add"));
    answer(QStringLiteral("customer-name"), QStringLiteral("Dana Reyes"),
           QStringLiteral("customer-save"));
    pressShown(QStringLiteral("customer-Dana Reyes"));
    ASSERT_TRUE(waitFor([&] { return !balance().isEmpty(); }));

    pressShown(QStringLiteral("customer-invoice"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("invoice-quantity")) != nullptr; }));
    inDialog<QLineEdit>(QStringLiteral("invoice-quantity"))->setText(QStringLiteral("2"));
    answer(QStringLiteral("invoice-price"), QStringLiteral("40"), QStringLiteral("invoice-save"));
    ASSERT_TRUE(waitFor([&] { return balance().contains(QStringLiteral("80.00")); }));

    // The payment is taken, and its answer lost: a dropped connection may also be sent again by
    // the HTTP layer itself, under the same key, and then the first press is answered at once.
    server.http().afterHandling(FakeAnswer::drop(), "POST", QStringLiteral("customer-receipts"), 1);
    pressShown(QStringLiteral("customer-payment"));
    answer(QStringLiteral("payment-amount"), QStringLiteral("30"), QStringLiteral("payment-save"));
    ASSERT_TRUE(waitFor([&] { return customers.receipts.size() == 1; }));
    ASSERT_TRUE(
        waitFor([&] { return !snack().isEmpty() || balance().contains(QStringLiteral("50.00")); }));
    if (snack() == l.managerMaybeRecorded()) {
        // The account shows what the server holds; the person pays again, as the words invite.
        ASSERT_TRUE(waitFor([&] { return balance().contains(QStringLiteral("50.00")); }));
        pressShown(QStringLiteral("customer-payment"));
        answer(QStringLiteral("payment-amount"), QStringLiteral("30"),
               QStringLiteral("payment-save"));
        ASSERT_TRUE(
            waitFor([&] { return requests("POST", QStringLiteral("customer-receipts")) >= 2; }));
    }
    ASSERT_TRUE(
        waitFor([&] { return shownButton(QStringLiteral("customer-payment")) != nullptr; }));
    EXPECT_EQ(customers.receipts.size(), 1u) << "one payment";
    EXPECT_TRUE(balance().contains(QStringLiteral("50.00"))) << balance().toStdString();
    EXPECT_EQ((*customers.customer(customers.customers.back()["id"]))["balance"], 5000);
}

} // namespace
} // namespace pos::test
