// Printing and the drawer from a screen: what is printed, what the cashier is told, and that no
// failure ever escapes.
#include "pos_app/data/device_values.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/pos_app/screens/printing_till.h"
#include "tests/support/receipt_sale.h"

#include <stdexcept>

namespace pos::test {
namespace {

using app::PrinterConnection;

// Checks how printDocument and afterCashDocument behave towards a screen, with a recorder in place
// of the printer. A test sets the failures or settings it needs, runs one of the two roads to its
// end, and compares the outcome, the recorded prints and the message in the snack bar. The
// recorder and the snack bar outlive a single run, so loops over cases reset what they compare.
// The last test uses the plain till, where no recorder stands in. This helper wraps a hardware
// failure as the exception the recorder is to throw.
std::exception_ptr printerFailure(hw::HardwareFailure failure)
{
    return std::make_exception_ptr(hw::HardwareException(failure, QStringLiteral("detail")));
}

class PrintRoadTest : public PrintingTillTest {
protected:
    app::PrintOutcome print(app::PrintRequest request, app::PrintOptions options = {})
    {
        return awaitTask(app::printDocument(window.get(), providers, std::move(request), options));
    }
    // Runs the automatic road: openDrawer says whether the drawer is wanted, and an empty request
    // means there is no document to print.
    app::PrintOutcome afterCash(bool openDrawer, std::optional<app::PrintRequest> request)
    {
        return awaitTask(
            app::afterCashDocument(window.get(), providers, openDrawer, std::move(request)));
    }
    app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

// Every case asks for a print with a kick. A failed print leaves the drawer shut too, while a
// drawer that fails after the print leaves the print counted as done.
TEST_F(PrintRoadTest, APrintTellsHowItWentAndNeverThrows)
{
    struct Case {
        const char* name;
        std::exception_ptr printFailure;
        std::exception_ptr drawerFailure;
        bool quiet;
        bool printed;
        bool drawerOpened;
        QString snack;
    };
    // Quiet silences success but not failure: the second case shows nothing, yet the offline case
    // is quiet as well and still tells the cashier.
    const Case cases[] = {
        {"printed", nullptr, nullptr, false, true, true, l.printed()},
        {"quiet", nullptr, nullptr, true, true, true, QString()},
        {"paper out", printerFailure(hw::HardwareFailure::paperOut), nullptr, false, false, false,
         l.printerPaperOut()},
        {"offline", printerFailure(hw::HardwareFailure::notConnected), nullptr, true, false, false,
         l.printerOffline()},
        {"no permission", printerFailure(hw::HardwareFailure::permissionDenied), nullptr, false,
         false, false, l.printerPermission()},
        {"drawer jammed after the print", nullptr, printerFailure(hw::HardwareFailure::offline),
         false, true, false, l.drawerFailed(l.printerOffline())},
        {"not the printer's", std::make_exception_ptr(std::runtime_error("builder broke")), nullptr,
         false, false, false, l.unexpectedError()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the case before, or the quiet case, which expects none, would
        // still see the one that says printed.
        app::SnackBar::of(window.get())->dismiss();
        recorder->printFailure = c.printFailure;
        recorder->drawerFailure = c.drawerFailure;
        const auto outcome = print(app::SaleReceipt{.id = "s-1", .reprint = true},
                                   app::PrintOptions{.kickDrawer = true, .quiet = c.quiet});
        EXPECT_EQ(outcome.printed, c.printed);
        EXPECT_EQ(outcome.drawerOpened, c.drawerOpened);
        EXPECT_EQ(snack(), c.snack);
    }
    // Failed prints are recorded too, so there is one entry for each case and entry 0 belongs to
    // the first.
    ASSERT_EQ(recorder->prints.size(), std::size(cases));
    EXPECT_TRUE(recorder->prints[0].kickDrawer);
    EXPECT_EQ(recorder->prints[0].language, QStringLiteral("en"));
    EXPECT_TRUE(recorder->saleReceipts()[0].reprint);
    // The cashier gets a general message for an error that is not the printer's, and its own text
    // goes to the log.
    EXPECT_TRUE(logged().contains("till: print failed: builder broke"));
}

TEST_F(PrintRoadTest, ADocumentIsBuiltInTheScreensLanguageAndNothingToPrintSaysNothing)
{
    useLanguage(QStringLiteral("ar"));
    // The recorder now answers that there is no document. The request is still recorded, which is
    // how its language can be checked below.
    recorder->hasDocument = false;
    EXPECT_FALSE(print(app::ReturnSlip{.id = "r-1"}).printed);
    EXPECT_EQ(snack(), QString());
    ASSERT_EQ(recorder->prints.size(), 1u);
    EXPECT_EQ(recorder->prints[0].language, QStringLiteral("ar"));
    EXPECT_TRUE(std::holds_alternative<app::ReturnSlip>(recorder->prints[0].request));
}

// The drawer opens with the print or alone, and the outcome reports it as opened either way.
// Without a drawer or without a printer, nothing happens and nothing is said.
TEST_F(PrintRoadTest, AfterCashPrintsOnlyWhenAutomaticAndOpensTheDrawerOnlyWhenOneIsSetUp)
{
    struct Case {
        const char* name;
        bool autoPrint;
        bool drawer;
        PrinterConnection connection;
        bool openDrawer;
        bool withDocument;
        std::size_t prints;
        bool kicked; // with the print, or alone
        int drawerOpenings;
    };
    // With automatic printing and cash, the kick goes with the print, so there is 1 print and 0
    // separate openings. With nothing to print, the same settings give 0 prints and 1 opening.
    const Case cases[] = {
        {"automatic, cash", true, true, PrinterConnection::network, true, true, 1, true, 0},
        {"automatic, card", true, true, PrinterConnection::network, false, true, 1, false, 0},
        {"automatic, nothing to print", true, true, PrinterConnection::network, true, false, 0,
         true, 1},
        {"by hand, cash", false, true, PrinterConnection::network, true, true, 0, true, 1},
        {"by hand, card", false, true, PrinterConnection::network, false, true, 0, false, 0},
        {"no drawer", false, false, PrinterConnection::network, true, true, 0, false, 0},
        {"no printer", true, true, PrinterConnection::none, true, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHardware(c.autoPrint, c.drawer, c.connection);
        recorder->prints.clear();
        recorder->drawerOpenings = 0;
        std::optional<app::PrintRequest> request;
        if (c.withDocument)
            request = app::SaleReceipt{.id = "s-1"};
        const auto outcome = afterCash(c.openDrawer, request);
        ASSERT_EQ(recorder->prints.size(), c.prints);
        // The recorded print can be looked at only when there is one. An automatic print is the
        // original, so it carries no reprint mark.
        if (c.prints == 1) {
            EXPECT_EQ(recorder->prints[0].kickDrawer, c.kicked);
            EXPECT_FALSE(recorder->saleReceipts()[0].reprint);
        }
        EXPECT_EQ(recorder->drawerOpenings, c.drawerOpenings);
        EXPECT_EQ(outcome.drawerOpened, c.kicked);
        EXPECT_EQ(snack(), QString()) << "an automatic print is quiet";
    }
}

TEST_F(PrintRoadTest, AfterCashTellsOfAJammedDrawerAndOfSettingsItCannotRead)
{
    useHardware(false, true);
    // A failure usually met when printing is used for the drawer, to show that the message names
    // the drawer and gives the cause inside it.
    recorder->drawerFailure = printerFailure(hw::HardwareFailure::paperOut);
    EXPECT_FALSE(afterCash(true, app::SaleReceipt{.id = "s-1"}).drawerOpened);
    EXPECT_EQ(snack(), l.drawerFailed(l.printerPaperOut()));

    // Written past the settings notifier, so the text that is not JSON really reaches the stored
    // value.
    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", "{not json"));
    // Without this the road could go on with the settings already loaded and never meet the broken
    // ones.
    providers.invalidate(app::hardwareSettingsProvider);
    app::SnackBar::of(window.get())->dismiss();
    const auto outcome = afterCash(true, app::SaleReceipt{.id = "s-1"});
    EXPECT_FALSE(outcome.printed);
    EXPECT_TRUE(recorder->prints.empty());
    // The count has not been reset since the test began, so 1 covers both calls together.
    EXPECT_EQ(recorder->drawerOpenings, 1);
    EXPECT_EQ(snack(), l.unexpectedError());
    EXPECT_TRUE(logged().contains("till: printer settings unreadable"));
}

// Runs on TillTest itself, so the till's own default print road answers instead of the recorder.
TEST_F(TillTest, WithoutPrintingATillSaysItHasNoPrinterAndKeepsItsDrawerShut)
{
    const app::AppLocalizations l = app::AppLocalizations::of(window.get());
    // A sale is booked on a shift, so the open one is fetched first.
    const auto shift = awaitTask(services().records().openShift());
    const std::string saleId =
        awaitTask(services().records().completeSale(receiptSale(*shift))).saleId;
    const auto printed = awaitTask(app::printDocument(
        window.get(), providers, app::SaleReceipt{.id = saleId}, app::PrintOptions{}));
    EXPECT_FALSE(printed.printed);
    EXPECT_EQ(app::SnackBar::of(window.get())->message(), l.noPrinter());
    EXPECT_FALSE(awaitTask(providers.read(app::printRoadProvider)->openDrawer()));
}

} // namespace
} // namespace pos::test
