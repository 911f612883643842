// The customer asked before a quotation is saved.
#include "pos_app/screens/common/counted_field.h"
#include "pos_app/screens/till/save_quotation_dialog.h"
#include "tests/support/till_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pos::test {
namespace {

using app::SaveQuotationDialog;

// Checks what the customer dialog gives back when it is saved or dismissed. Each test opens it,
// types or clicks while the task is pending, and then awaits the task for the result. A save gives
// a customer, even one with empty fields, while a dismissal gives no value at all.
class SaveQuotationTest : public TillTest {
protected:
    // The dialog is already up when this returns, with the task still pending, so a test can type
    // straight away. The task ends once the dialog is saved or dismissed.
    QCoro::Task<std::optional<app::QuotationCustomer>> open()
    {
        return (new SaveQuotationDialog(window.get()))->run();
    }
};

TEST_F(SaveQuotationTest, EnterInThePhoneSavesBothTrimmed)
{
    auto road = open();
    EXPECT_EQ(topDialog()->focusWidget(), find(QStringLiteral("quotation-customer")));
    // Spaces at the ends are cut and those inside stay: the two between the names are still there
    // in the result.
    typeInto(QStringLiteral("quotation-customer"), QStringLiteral("  Mary  Atieno "));
    typeInto(QStringLiteral("quotation-phone"), QStringLiteral(" +254 700 000 001 "));
    pressEnter();
    const auto customer = awaitTask(std::move(road));
    ASSERT_TRUE(customer.has_value());
    EXPECT_EQ(customer->name, QStringLiteral("Mary  Atieno"));
    EXPECT_EQ(customer->phone, QStringLiteral("+254 700 000 001"));

    // Saving with nothing typed still counts as a save, so the result holds a customer with both
    // fields empty.
    road = open();
    press(QStringLiteral("quotation-save"));
    const auto empty = awaitTask(std::move(road));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->name.isEmpty() && empty->phone.isEmpty());
}

// Mended: the dialog opens in the name field, where Enter did nothing.
TEST_F(SaveQuotationTest, EnterInTheNameSavesWithoutAPhone)
{
    auto road = open();
    typeInto(QStringLiteral("quotation-customer"), QStringLiteral(" Mary "));
    pressEnter();
    const auto customer = awaitTask(std::move(road));
    ASSERT_TRUE(customer.has_value());
    EXPECT_EQ(customer->name, QStringLiteral("Mary"));
    EXPECT_TRUE(customer->phone.isEmpty());
}

TEST_F(SaveQuotationTest, FieldsTakeNothingBeyondTheirLimit)
{
    auto road = open();
    // One character more than each field takes: 101 is cut to 100 and 31 to 30.
    typeInto(QStringLiteral("quotation-customer"), QString(101, QLatin1Char('n')));
    typeInto(QStringLiteral("quotation-phone"), QString(31, QLatin1Char('7')));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("quotation-customer"))->text().size(), 100);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("quotation-phone"))->text().size(), 30);
    EXPECT_EQ(find<app::CountedField>(QStringLiteral("quotation-customer-field"))->counterText(),
              QStringLiteral("100/100"));
    press(QStringLiteral("quotation-save"));
    EXPECT_EQ(awaitTask(std::move(road))->name.size(), 100);
}

TEST_F(SaveQuotationTest, EscapeOrAPressOutsideGivesNothing)
{
    auto road = open();
    typeInto(QStringLiteral("quotation-customer"), QStringLiteral("Mary"));
    QTest::keyClick(find(QStringLiteral("quotation-customer")), Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);

    // Placed in the window before the dialog opens, so that the barrier comes to lie above it.
    auto* outside = new QPushButton(window.get());
    bool reached = false;
    QObject::connect(outside, &QPushButton::clicked, [&] { reached = true; });
    outside->show();
    road = open();
    // A press where one of the window's own controls lies reaches the barrier instead.
    const QPoint where = outside->geometry().center();
    // QTest sends a click to the widget it is given, so the topmost one at that point has to be
    // looked up first. Clicking the button directly would bypass the barrier.
    QWidget* pressed = window->childAt(where);
    ASSERT_NE(pressed, outside);
    // The point is in window coordinates and has to be mapped into the widget that takes the
    // click.
    QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->mapFrom(window.get(), where));
    EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);
    EXPECT_FALSE(reached); // the window's own controls took nothing meanwhile
    EXPECT_EQ(findOrNull(QStringLiteral("dialog-barrier")), nullptr);
}

} // namespace
} // namespace pos::test
