// The road after a sale: the drawer and the automatic print, then the receipt as stored, and the
// prints made from it.
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/till/receipt_dialog.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/sale_receipt_loader.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/printing_till.h"

#include <stdexcept>

namespace pos::test {
namespace {

using app::CompletedSale;
using core::Payment;
using core::PaymentRow;

// Checks what follows a completed sale: the drawer, the automatic print, the receipt dialog and
// the prints asked for in it. A test records a sale, hands it to showSaleReceipt, and then reads
// the dialog's widgets by their object names. What was sent to the printer is read from the
// fixture's recorder, which keeps its prints and drawer count until a test clears them. Tests that
// run several sales therefore clear it or count from where it stood.
class ReceiptTest : public PrintingTillTest {
protected:
    // Runs the road until its dialog shows the sale.
    void showReceipt(CompletedSale sale)
    {
        // Started rather than awaited, because the tests go on to press buttons in the dialog
        // while it is open.
        app::startTask(window.get(), providers,
                       app::showSaleReceipt(window.get(), providers, std::move(sale)));
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("receipt-new-sale")); }));
    }
    // Drops the invisible direction marks U+2066, U+2068 and U+2069, so that the text compares
    // equal to a plain literal. A missing label gives an empty string.
    QString shown(const char* key)
    {
        const auto* label = find<app::ThemedText>(QString::fromLatin1(key));
        return label
            ? label->text().remove(QChar(0x2066)).remove(QChar(0x2068)).remove(QChar(0x2069))
            : QString();
    }
    QString amount(const char* key)
    {
        const auto* row = find<app::TotalRow>(QString::fromLatin1(key));
        return row ? row->amountText() : QString();
    }
    // The reprint marks of the dialog's next two prints.
    std::pair<bool, bool> twoPrints()
    {
        // The count before the presses keeps an automatic print out of the result: after one such
        // print it is 1, the wait is for 3, and the last two receipts are returned.
        const std::size_t before = recorder->prints.size();
        press(QStringLiteral("receipt-print"));
        press(QStringLiteral("receipt-print"));
        EXPECT_TRUE(waitFor([&] { return recorder->prints.size() == before + 2; }));
        const auto receipts = recorder->saleReceipts();
        return {receipts[receipts.size() - 2].reprint, receipts.back().reprint};
    }

    app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

// One stored sale goes through six combinations of print setting and payment rows. Cash above 0
// opens the drawer, while a cash row of 0 does not, with or without a card row beside it.
TEST_F(ReceiptTest, TheDrawerAndTheAutomaticPrintFollowTheSaleAndMarkTheNextPrintACopy)
{
    // Stored as paid by card, yet the cash cases below expect the drawer to open: the decision has
    // to come from the settled rows handed over with the sale, not from the stored payments.
    const CompletedSale recorded = record({.items = {riceBagLine("1")}}, {{"card", 5800}});
    const struct {
        const char* name;
        bool autoPrint;
        std::vector<PaymentRow> rows;
        bool kicked;
        bool wasPrinted;
    } cases[] = {
        {"automatic, cash", true, {{"cash", 5800, 6000}}, true, true},
        {"automatic, card", true, {{"card", 5800, std::nullopt}}, false, true},
        {"automatic, cash of 0", true, {{"cash", 0, 0}, {"card", 5800, std::nullopt}}, false, true},
        {"by hand, cash", false, {{"cash", 5800, 6000}}, true, false},
        {"by hand, card", false, {{"card", 5800, std::nullopt}}, false, false},
        {"by hand, cash of 0", false, {{"cash", 0, 0}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A drawer is set up in all the cases, so whether it opens depends on the payment alone.
        useHardware(c.autoPrint, true);
        recorder->prints.clear();
        recorder->drawerOpenings = 0;
        showReceipt(CompletedSale{.saleId = recorded.saleId, .settled = {.rows = c.rows}});
        // With an automatic print the kick travels inside the print job, so the separate count of
        // drawer openings stays 0. By hand there is no job to carry it, and cash opens the drawer
        // on its own.
        if (c.autoPrint) {
            // Checked without a further wait: the automatic print has to be recorded by the time
            // the receipt is shown.
            ASSERT_EQ(recorder->prints.size(), 1u);
            EXPECT_EQ(recorder->prints[0].kickDrawer, c.kicked);
            EXPECT_EQ(recorder->saleReceipts()[0].id, recorded.saleId);
            EXPECT_FALSE(recorder->saleReceipts()[0].reprint);
            EXPECT_EQ(recorder->drawerOpenings, 0);
        } else {
            EXPECT_TRUE(recorder->prints.empty());
            EXPECT_EQ(recorder->drawerOpenings, c.kicked ? 1 : 0);
        }
        EXPECT_EQ(topDialog()->focusWidget(), find(QStringLiteral("receipt-new-sale")));
        // The first print by hand is an original only if nothing was printed before it. Automatic
        // cases give (true, true), the others (false, true).
        EXPECT_EQ(twoPrints(), std::make_pair(c.wasPrinted, true));
        // Enter closes the dialog because the new-sale button has the focus, as checked above.
        pressEnter();
        // The old dialog must be gone before the next case, or the lookups by name could find its
        // widgets.
        EXPECT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    }
}

TEST_F(ReceiptTest, AFailingPrinterOrAScreenGoneStillLeavesTheSaleFinished)
{
    useHardware(true, true);
    const CompletedSale sale = record({.items = {riceBagLine("1")}}, {{"cash", 5800}}, 6000);
    // The failure stays set for the two prints by hand as well. The recorder notes a print even
    // when it fails, which is why twoPrints can still count them.
    recorder->printFailure = std::make_exception_ptr(std::runtime_error("encoder broke"));
    showReceipt(sale);
    EXPECT_EQ(snack(), l.unexpectedError());
    // A failed print counts: the next one is a copy.
    EXPECT_EQ(twoPrints(), std::make_pair(true, true));
    topDialog()->reject();

    // The screen that recorded the sale goes while the road reads the printer settings: the
    // drawer and the print still follow, and no receipt opens.
    recorder->printFailure = nullptr;
    recorder->prints.clear();
    // Makes the settings load again, so the road has something to wait for when the screen is
    // destroyed.
    providers.invalidate(app::hardwareSettingsProvider);
    auto screen = std::make_unique<QWidget>(window.get());
    // The task is kept this time, since the test has to await its end after the screen has gone.
    auto road = app::showSaleReceipt(screen.get(), providers, sale);
    screen.reset();
    // A dialog here would mean the road had not waited for the settings. It is closed as well as
    // reported, so that the await below does not hang on an open receipt.
    if (QDialog* opened = topDialog()) {
        ADD_FAILURE() << "the receipt opened before the screen went";
        opened->reject();
    }
    awaitTask(std::move(road));
    ASSERT_EQ(recorder->prints.size(), 1u);
    EXPECT_TRUE(recorder->prints[0].kickDrawer);
    EXPECT_EQ(topDialog(), nullptr);
}

TEST_F(ReceiptTest, ShowsTheStoredSaleWithItsDiscountBatchApproverAndCashReceived)
{
    // A line discount of 1.00 and a cart discount of 10 percent together, so that both places
    // where a discount is shown have something to show.
    core::Cart cart{
        .items = {medicineLine("2").withLineDiscount(
                      core::Discount{core::DiscountType::amount, core::Decimal::fromInt(100)}),
                  riceBagLine("1")},
        .cartDiscount = core::Discount{core::DiscountType::percent, core::Decimal::parse("10")}};
    // The total comes from the cart's own pricing, and the payments are derived from it: cash
    // covers all but 10.00 and mobile money the rest, so they add up whatever the total is.
    const std::int64_t total = cart.price(core::Decimal::fromInt(100)).total;
    const CompletedSale sale =
        record(cart, {{"cash", total - 1000}, {"mobile_money", 1000}}, 10000, till::managerId);
    showReceipt(sale);

    EXPECT_EQ(topDialog()->windowTitle(), l.receiptTitle(QStringLiteral("R1-000001")));
    EXPECT_EQ(shown("receipt-business"), QStringLiteral("Corner Pharmacy"));
    EXPECT_EQ(shown("receipt-header"), QStringLiteral("Corner Pharmacy\nMain street 4"));
    EXPECT_EQ(shown("receipt-footer"), QStringLiteral("Thank you for your visit"));
    // Lines and payments are numbered differently: receipt-line-1 is the first item of the cart,
    // while receipt-payment-1 further down is the second payment.
    QWidget* medicineRow = find(QStringLiteral("receipt-line-1"));
    ASSERT_NE(medicineRow, nullptr);
    const QString medicine = medicineRow->findChildren<app::ThemedText*>()
                                 .first()
                                 ->text()
                                 .remove(QChar(0x2066))
                                 .remove(QChar(0x2069));
    EXPECT_TRUE(medicine.contains(QStringLiteral("2 × 4.50"))) << medicine.toStdString();
    EXPECT_TRUE(medicine.contains(l.amountOff(QStringLiteral("1.00"))));
    EXPECT_TRUE(medicine.contains(QStringLiteral("Batch ")));
    // The subtotal stands before both discounts: 2 × 4.50 is 9.00, and the rice bag's 58.00 makes
    // it 67.00.
    EXPECT_EQ(amount("receipt-subtotal"), QStringLiteral("67.00"));
    EXPECT_EQ(amount("receipt-discount").left(1), QStringLiteral("-"));
    EXPECT_EQ(amount("receipt-total"), app::formattedAmount(total));
    EXPECT_EQ(shown("receipt-approver"), l.approvedBy(QStringLiteral("Amina Odhiambo")));
    EXPECT_EQ(find<app::TotalRow>(QStringLiteral("receipt-payment-1"))->labelText(),
              l.methodMobileMoney());
    EXPECT_EQ(amount("receipt-tendered"), QStringLiteral("100.00"));
    // Change is reckoned against the cash part alone: 100.00 received less the cash payment,
    // leaving the mobile money out.
    EXPECT_EQ(amount("receipt-change"), app::formattedAmount(10000 - (total - 1000)));
}

// The receipt opens as an indicator and grows once the sale is read: it must still stand in the
// middle of its window, not hang from where the indicator was, with its buttons in reach.
TEST_F(ReceiptTest, TheReadReceiptStandsCentredInItsWindowWithItsButtonsInside)
{
    window->setGeometry(20, 30, 760, 560); // inside the offscreen screen: the window holds it
    const core::Cart cart{.items = {medicineLine("2"), riceBagLine("1")}};
    const std::int64_t total = cart.price(core::Decimal::fromInt(100)).total;
    const CompletedSale sale = record(cart, {{"cash", total}}, 20000);
    showReceipt(sale);
    // Lets pending layout and move events run before anything is measured.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();

    // In global coordinates, because frameGeometry of a top-level dialog is global too.
    const QRect shownWindow(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect frame = topDialog()->frameGeometry();
    EXPECT_TRUE(shownWindow.contains(frame)) << frame.y() << " + " << frame.height();
    // One pixel of tolerance, as QRect centres are whole numbers: a height of 560 from y 30 ends
    // at 589, and (30 + 589) / 2 gives 309.
    EXPECT_NEAR(frame.center().y(), shownWindow.center().y(), 1);
    EXPECT_NEAR(frame.center().x(), shownWindow.center().x(), 1);
    for (const char* key : {"receipt-print", "receipt-new-sale"}) {
        const QWidget* button = find(QString::fromLatin1(key));
        EXPECT_TRUE(shownWindow.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << key;
    }
    topDialog()->reject();
}

TEST_F(ReceiptTest, WithoutTemplatesApproverOrCashTheirRowsAreLeftOutAndChangeIsZero)
{
    // Stores receipt settings with a business name but neither header nor footer, so those two
    // rows have nothing to show.
    awaitTask(app::DeviceValueAccess::setJson(db(), "receipt",
                                              {{"business", {{"name", "Corner Pharmacy"}}}}));
    showReceipt(record({.items = {riceBagLine("1")}}, {{"card", 5800}}));
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-header")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-footer")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-approver")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-discount")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-tendered")), nullptr);
    // The change row stays even without cash, unlike the tendered row, and reads zero.
    EXPECT_EQ(amount("receipt-change"), QStringLiteral("0.00"));
    EXPECT_NE(findOrNull(QStringLiteral("receipt-business")), nullptr);
}

TEST_F(ReceiptTest, AnUnknownSaleKeepsTheIndicatorAndCanOnlyBeDismissed)
{
    // The dialog is built directly, without showSaleReceipt, so no drawer or automatic print takes
    // part.
    auto* dialog = new app::ReceiptDialog(window.get(), providers, "no-such-sale", false);
    dialog->run();
    // The database answers in order: once a later read of the same sale failed, so has the
    // dialog's.
    EXPECT_ANY_THROW(awaitTask(app::loadSaleReceipt(providers, "no-such-sale")));
    // Gives the dialog's own failed read a turn to be handled before its widgets are looked at.
    QCoreApplication::processEvents();
    EXPECT_NE(findOrNull(QStringLiteral("receipt-loading")), nullptr);
    EXPECT_EQ(findOrNull(QStringLiteral("receipt-print")), nullptr);
    dialog->reject();
    EXPECT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
}

} // namespace
} // namespace pos::test
