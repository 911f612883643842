// Returning goods: the typed quantities, the refund they give, the approval threshold, the
// drawer, a sale voided meanwhile, and a return recorded once whatever happens after it.
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/sales/return_dialog.h"
#include "pos_app/ui/error_text.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/pos_app/screens/sales_fixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace pos::test {
namespace {

using core::Decimal;

// Drives the return dialog over sales kept in the test's store, and checks the functions behind
// its refund preview without a dialog. In most tests a sale is made or stored first, open() shows
// the dialog over it, and complete() fills it in and submits it. The outcome is then read from the
// returns table, the messages shown and the recorder that takes the place of the hardware. Widgets
// are found by object name, so a dialog has to be open before total() or complete() is used.
class ReturnDialogTest : public SalesTest {
protected:
    // The sale is read once, as the dialog is made. What a test changes in the store afterwards is
    // not in the view handed over here. No pointer is kept either: dialog() finds the dialog again
    // through topDialog().
    void open(const std::string& saleId)
    {
        (new app::ReturnDialog(window.get(), providers, saleView(saleId)))->openModal();
    }
    // Null when no dialog is open and also when one of another type lies on top, so a null does
    // not prove that the return dialog has closed.
    app::ReturnDialog* dialog() { return qobject_cast<app::ReturnDialog*>(topDialog()); }
    QString total() { return find<app::TotalRow>(QStringLiteral("refund-total"))->amountText(); }
    // Gives none both when the error widget is absent and when it is there without a text.
    std::optional<QString> error()
    {
        auto* shown = findOrNull<app::ErrorText>(QStringLiteral("return-error"));
        return shown ? shown->text() : std::nullopt;
    }
    // Fills the dialog and presses Complete, then waits until the road stops.
    void complete(const char* quantity, const char* method = "cash")
    {
        typeInto(QStringLiteral("return-1"), QString::fromLatin1(quantity));
        typeInto(QStringLiteral("return-reason"), QStringLiteral("Damaged"));
        press(QStringLiteral("refund-method-") + QLatin1String(method));
        press(QStringLiteral("return-complete"));
        settle();
    }
    // Ends when the return dialog is no longer on top, closed or covered by another one, or when
    // it has stopped being busy. A wait that runs out is not reported here; it shows in the
    // expectations that follow.
    void settle()
    {
        waitFor([this] {
            auto* shown = dialog();
            return !shown || !shown->busy() ||
                qobject_cast<app::ScreenDialog*>(topDialog()) != shown;
        });
    }
    std::int64_t returns() { return count("SELECT COUNT(*) FROM returns"); }
    void threshold(std::int64_t minor) { setPosSetting("refund_approval_threshold", minor); }
};

TEST_F(ReturnDialogTest, QuantityTexts)
{
    // Three units for 1000 do not divide evenly, which brings the rounding out: one unit gives
    // 333, not 333.33.
    app::ReturnableLine soap;
    soap.lineNo = 1;
    soap.quantity = Decimal::parse("3");
    soap.baseQuantity = Decimal::parse("3");
    soap.lineTotal = 1000;
    app::StoreSaleView shown{.saleId = "s",
                             .number = "R1-1",
                             .registerName = "Front",
                             .occurredAt = {},
                             .total = 1000,
                             .voided = false,
                             .lines = {soap},
                             .payments = {},
                             .shiftId = std::nullopt};
    // An invalid text has no total, while an empty field or a zero is valid, refunds 0 and asks
    // for nothing. Spaces around a number are accepted; a missing digit beside the point, a comma
    // or a fourth decimal is not.
    const struct {
        const char* typed;
        std::optional<std::int64_t> total; // none: invalid
        std::size_t requests;
    } cases[] = {
        {".5", std::nullopt, 0},
        {"1.", std::nullopt, 0},
        {"0.0005", std::nullopt, 0},
        {"1,5", std::nullopt, 0},
        {"0", 0, 0},
        {"0.000", 0, 0},
        {" 1 ", 333, 1},
        {"", 0, 0},
        {"3", 1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto requests = app::returnRequests(shown, {{1, QString::fromLatin1(c.typed)}}, {});
        // The requests go to the preview unchecked, since it is the preview that turns invalid
        // ones into a message. Only the valid cases below look inside them.
        const auto preview = app::previewReturn(l(), shown, requests);
        EXPECT_EQ(preview.total, c.total);
        if (!c.total)
            EXPECT_EQ(preview.message, l().returnQuantityInvalid());
        else
            EXPECT_EQ(requests->size(), c.requests);
    }
    // The rest of a line refunds exactly what is left of its total.
    soap.returnedBaseQuantity = Decimal::parse("1");
    // One unit of three came back for 333, so the two left refund 1000 - 333 = 667 and both
    // returns together give exactly 1000.
    soap.refunded = 333;
    // The view holds its own copy of the line, so the changes to soap count only once they are put
    // into it again.
    shown.lines = {soap};
    const auto rest = app::returnRequests(shown, {{1, QStringLiteral("2")}}, {});
    EXPECT_EQ(app::previewReturn(l(), shown, rest).total, 667);
    // 2.001 is a well-formed quantity, only a thousandth more than the 2 left, so the message is
    // about returning too much and not about the text.
    const auto over = app::returnRequests(shown, {{1, QStringLiteral("2.001")}}, {});
    EXPECT_EQ(app::previewReturn(l(), shown, over).message, l().apiErrorOverReturn());
}

TEST_F(ReturnDialogTest, FieldsTakeNoCommaAndAWholeUnitProductRefusesAFraction)
{
    // The unit has to refuse decimals before the sale is made and the dialog opened.
    awaitTask(db().transaction([](app::SqliteConnection& c) {
        writeCatalogRows(c, "units",
                         {{{"id", "u-pc"}, {"name", "piece"}, {"allows_decimal", false}}});
        c.exec("UPDATE products SET unit_id = 'u-pc' WHERE id = 'p-soap'");
    }));
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    // The comma is dropped while the digits stay, so "1,5" becomes 15 and not 1.5.
    typeInto(QStringLiteral("return-1"), QStringLiteral("1,5"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("return-1"))->text(), QStringLiteral("15"));
    complete("1.5");
    // The preview still prices the fraction, 500 * 1.5 / 2 = 375; the whole-unit rule shows as an
    // error and keeps the return from being recorded.
    EXPECT_EQ(total(), QStringLiteral("3.75"));
    EXPECT_EQ(error(), l().errorQuantityNotWhole());
    EXPECT_EQ(returns(), 0);
    EXPECT_FALSE(dialog()->busy());
}

TEST_F(ReturnDialogTest, ApprovalAboveTheThresholdOnly)
{
    storeOtherSales(Json::array({otherSale("s-free", "B-0", "2026-03-09T10:00:00Z", 0)}));
    // Returning one of two units sold for 500 refunds 250. A limit of 250 is met but not passed,
    // 249 is passed; with 0 a refund of 250 asks, while a refund of 0 does not.
    const struct {
        const char* name;
        std::int64_t threshold;
        bool free;
        bool asks;
    } cases[] = {
        {"equal to the limit", 250, false, false},
        {"no limit set, a refund", 0, false, true},
        {"no limit set, nothing to refund", 0, true, false},
        {"one unit above", 249, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        threshold(c.threshold);
        // Returns of earlier cases stay in the table, so each case counts from what it finds.
        const auto before = returns();
        open(c.free ? std::string("s-free") : sell({soapLine("2")}, 500));
        complete("1");
        if (c.asks) {
            chooseApprover(till::managerId);
            typeInto(QStringLiteral("approval-pin"), QString::fromLatin1(till::managerPin));
            pressEnter();
        }
        // With an approval, complete() came back before anything was recorded, so the record and
        // the closing are awaited here.
        EXPECT_TRUE(waitFor([&] { return returns() == before + 1 && !topDialog(); }));
        // The newest return comes first, as earlier cases left theirs; without an approval the
        // column is expected to be empty.
        EXPECT_EQ(text("SELECT approver_id FROM returns ORDER BY rowid DESC"),
                  c.asks ? std::optional<std::string>(till::managerId) : std::nullopt);
    }
}

TEST_F(ReturnDialogTest, ACancelledApprovalRecordsNothingAndFreesTheDialog)
{
    threshold(0);
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    complete("1");
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("approval-cancel")); }));
    press(QStringLiteral("approval-cancel"));
    // dialog() is null while the approval covers it, so this waits for the return dialog to be on
    // top again and ready for another try.
    ASSERT_TRUE(waitFor([this] { return dialog() && !dialog()->busy(); }));
    EXPECT_EQ(returns(), 0);
    EXPECT_EQ(error(), std::nullopt);
}

TEST_F(ReturnDialogTest, TheDrawerOpensOnlyForCashAboveZero)
{
    useHardware(false, true);
    storeOtherSales(Json::array({otherSale("s-free", "B-0", "2026-03-09T10:00:00Z", 0)}));
    const struct {
        const char* name;
        std::string saleId;
        const char* method;
        int openings;
    } cases[] = {
        {"cash", sell({soapLine("2")}, 500), "cash", 1},
        {"card", sell({soapLine("2")}, 500), "card", 0},
        {"mobile money", sell({soapLine("2")}, 500), "mobile_money", 0},
        {"cash of zero", "s-free", "cash", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so its count starts again for each.
        recorder->drawerOpenings = 0;
        const auto before = returns();
        open(c.saleId);
        complete("1", c.method);
        // The openings are counted after the return is recorded; a zero read earlier would prove
        // nothing.
        ASSERT_TRUE(waitFor([&] { return returns() == before + 1 && !topDialog(); }));
        ASSERT_TRUE(waitFor([this] { return snack().startsWith(QStringLiteral("Return ")); }));
        EXPECT_EQ(recorder->drawerOpenings, c.openings);
    }
}

TEST_F(ReturnDialogTest, ASaleVoidedMeanwhileIsRefused)
{
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    // Voided after open(), so the dialog still holds the sale as not voided and the refusal has to
    // come on completing.
    awaitTask(services().records().voidSale("Mistake", sold, till::managerId));
    complete("1");
    EXPECT_EQ(error(), l().apiErrorSaleVoided());
    EXPECT_EQ(returns(), 0);
}

TEST_F(ReturnDialogTest, ARecordedReturnClosesAndConfirmsWhateverThePrinterDoes)
{
    useHardware(true, true);
    // A plain runtime_error, not a HardwareException, so the return has to stand even when
    // printing fails in an unforeseen way.
    recorder->printFailure = std::make_exception_ptr(std::runtime_error("spooler gone"));
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    complete("1");
    EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
    EXPECT_EQ(returns(), 1);
    EXPECT_TRUE(waitFor([this] { return snack().startsWith(QStringLiteral("Return ")); }));
    // Printing was tried once; the count after it shows that the failure did not record the return
    // again.
    EXPECT_EQ(recorder->prints.size(), 1u);
    EXPECT_EQ(returns(), 1);
}

TEST_F(ReturnDialogTest, ASyncFailingAfterTheReturnIsLoggedAndNeverShown)
{
    failEverySync();
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    complete("1");
    EXPECT_TRUE(waitFor([this] { return logged().contains("till: sync after a write failed"); }));
    EXPECT_TRUE(waitFor([this] { return !snack().isEmpty(); }));
    // Lets events still waiting run, so that a late message about the sync would be among those
    // counted.
    QCoreApplication::processEvents();
    const QStringList shown = snacks();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Return "))) << shown[0].toStdString();
    EXPECT_EQ(returns(), 1);
}

TEST_F(ReturnDialogTest, ADrawerThatFailsAfterACashRefundIsToldBesideTheReturn)
{
    useHardware(false, true);
    // The offline failure is expected back as the reason inside the drawer's message.
    recorder->drawerFailure = std::make_exception_ptr(
        hw::HardwareException(hw::HardwareFailure::offline, QStringLiteral("no answer")));
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    complete("1");
    EXPECT_TRUE(waitFor([this] { return !topDialog() && !snack().isEmpty(); }));
    // The attempt counts as an opening although it fails.
    EXPECT_TRUE(waitFor([this] { return recorder->drawerOpenings == 1; }));
    const QStringList shown = snacks();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0], l().drawerFailed(l().printerOffline()));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Return "))) << shown[1].toStdString();
}

TEST_F(ReturnDialogTest, ADoubleClickRecordsOneReturn)
{
    const std::string sold = sell({soapLine("2")}, 500);
    open(sold);
    typeInto(QStringLiteral("return-1"), QStringLiteral("1"));
    typeInto(QStringLiteral("return-reason"), QStringLiteral("Damaged"));
    // complete() presses once and then waits, so the fields are filled by hand here. The button is
    // looked up once and clicked twice with no wait between, so the second click comes before the
    // test has let the first one finish.
    auto* button = find<QPushButton>(QStringLiteral("return-complete"));
    button->click();
    button->click();
    EXPECT_TRUE(waitFor([this] { return !topDialog(); }));
    EXPECT_TRUE(waitFor([this] { return snack().startsWith(QStringLiteral("Return ")); }));
    EXPECT_EQ(returns(), 1);
}

} // namespace
} // namespace pos::test
