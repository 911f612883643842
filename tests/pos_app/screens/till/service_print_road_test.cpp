// The till's real print road: documents built from the records, printed through the print service
// on a receipt printer on loopback, and what the cashier is told.
#include "pos_app/data/database.h"
#include "pos_app/data/device_values.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/screens/till/screen_printing.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_hardware/escpos_encoder.h"
#include "tests/support/await_task.h"
#include "tests/support/cups_queue.h"
#include "tests/support/escpos_reader.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/receipt_sale.h"
#include "tests/support/till_fixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

using app::PrinterConnection;

// Drives the till's real print road against a fake receipt printer on loopback and compares the
// bytes that arrive. Settings are saved first, a sale is recorded, and the road is run to its end.
// The expected stream is put together from the status request, the encoded receipt and the drawer
// kick, in that order. The printer gathers what it receives over the whole test, so a test that
// prints more than once compares from an earlier length.
const QByteArray statusRequest("\x10\x04\x04", 3);
const QByteArray paperOut("\x60", 1);
// Taken from the encoder itself, so the expected stream follows any change to the kick command.
const QByteArray& kick()
{
    return hw::EscPosEncoder::drawerKick().bytes();
}

class ServicePrintRoadTest : public TillTest {
protected:
    // Sets the time zone for the process, so that local times do not depend on the machine running
    // the tests.
    ServicePrintRoadTest() { qputenv("TZ", "UTC"); }

    // The loopback printer, reached directly or (connection windows) through `queue`.
    void useHardware(bool autoPrint, bool drawer,
                     PrinterConnection connection = PrinterConnection::network,
                     const QString& queue = {})
    {
        // The first load has to be over before saving, so that it cannot finish afterwards and
        // interfere with the saved settings.
        processEventsUntil(
            [&] { return !providers.read(app::hardwareSettingsProvider).isLoading(); });
        // Host and port are filled in for each kind of connection, so with none or a queue it is
        // the connection setting that keeps the road from using them.
        const app::HardwareSettings settings{.connection = connection,
                                             .printerName = queue.toStdString(),
                                             .host = printer.host().toStdString(),
                                             .port = printer.port(),
                                             .autoPrint = autoPrint,
                                             .drawer = drawer};
        awaitTask(providers.notifier(app::hardwareSettingsProvider).save(settings));
    }
    std::string sell()
    {
        const auto shift = awaitTask(services().records().openShift());
        return awaitTask(services().records().completeSale(receiptSale(*shift))).saleId;
    }
    // The receipt as the print service encodes it for the stored settings.
    QByteArray receiptBytes(const std::string& saleId)
    {
        // Builds the expected bytes with the same documents and encoder as the road. Comparisons
        // with it thus test what is sent and in which order, not the encoding itself. The sale
        // must exist, and the settings and language must be those of the print.
        const app::PrintDocuments documents(db(), app::AppLocalizations::of(window.get()),
                                            clocks.wall());
        const auto receipt = awaitTask(documents.sale(saleId));
        const auto service = awaitTask(settledValue(providers, app::printServiceProvider));
        return awaitTask(service.encode(*receipt)).bytes();
    }
    app::PrintOutcome afterCash(QWidget* screen, bool openDrawer,
                                std::optional<app::PrintRequest> request)
    {
        return awaitTask(app::afterCashDocument(screen, providers, openDrawer, std::move(request)));
    }
    // Everything the printer took in, once every connection is closed again.
    QByteArray printed()
    {
        // Waits for the connections to close, since bytes may still be arriving after the road has
        // ended. The result is everything since the printer was made, not just the last job.
        processEventsUntil([&] { return printer.openNow() == 0; });
        return printer.allReceived();
    }
    QString snack() { return app::SnackBar::of(window.get())->message(); }

    FakeReceiptPrinter printer;
    // Holds the texts of the language at construction; a test that changes the language has to
    // read it again.
    app::AppLocalizations l = app::AppLocalizations::of(window.get());
};

// The receipt needs automatic printing, a printer and a document. The kick needs cash, a drawer
// and a printer, but no document and no automatic printing.
TEST_F(ServicePrintRoadTest, AfterCashPrintsAndKicksAsTheSettingsSay)
{
    const std::string saleId = sell();
    struct Case {
        const char* name;
        bool autoPrint;
        bool drawer;
        PrinterConnection connection;
        bool cash;
        bool withDocument;
        bool receipt;
        bool kicked;
    };
    const Case cases[] = {
        {"automatic, no printer", true, true, PrinterConnection::none, true, true, false, false},
        {"automatic, no drawer", true, false, PrinterConnection::network, true, true, true, false},
        {"automatic, drawer, card", true, true, PrinterConnection::network, false, true, true,
         false},
        {"by hand, drawer, cash", false, true, PrinterConnection::network, true, true, false, true},
        {"automatic, cash in", true, true, PrinterConnection::network, true, false, false, true},
        {"by hand, no drawer", false, false, PrinterConnection::network, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useHardware(c.autoPrint, c.drawer, c.connection);
        // The length so far, so that the comparison below sees only what this case adds.
        const qsizetype before = printed().size();
        std::optional<app::PrintRequest> request;
        if (c.withDocument)
            request = app::SaleReceipt{.id = saleId};
        const auto outcome = afterCash(window.get(), c.cash, request);
        // Each part is preceded by its own status request. A case with neither expects an empty
        // stream, which also shows that the printer was not even asked for its status.
        QByteArray expected;
        if (c.receipt)
            expected += statusRequest + receiptBytes(saleId);
        if (c.kicked)
            expected += statusRequest + kick();
        EXPECT_EQ(printed().mid(before), expected);
        EXPECT_EQ(outcome.printed, c.receipt);
        EXPECT_EQ(outcome.drawerOpened, c.kicked);
        EXPECT_EQ(snack(), QString()) << "what happens by itself is quiet";
    }
}

TEST_F(ServicePrintRoadTest, NothingToPrintSendsAndSaysNothing)
{
    useHardware(true, true);
    // No sale has this id, so no document can be built. The road then ends before it opens a
    // connection, and the cashier is told nothing.
    const auto outcome = awaitTask(app::printDocument(
        window.get(), providers, app::SaleReceipt{.id = "s-nowhere"}, app::PrintOptions{}));
    EXPECT_FALSE(outcome.printed);
    EXPECT_TRUE(printer.connections().empty());
    EXPECT_EQ(snack(), QString());
}

TEST_F(ServicePrintRoadTest, FailuresAreToldAndTheSaleStays)
{
    const std::string saleId = sell();
    useHardware(true, true);

    // The one scripted reply answers the status request before the receipt, so the print is
    // refused.
    printer.script({FakeReceiptPrinter::Reply::with(paperOut)});
    EXPECT_FALSE(afterCash(window.get(), true, app::SaleReceipt{.id = saleId}).printed);
    EXPECT_EQ(snack(), l.printerPaperOut()) << "the print's own failure, not the drawer's";

    app::SnackBar::of(window.get())->dismiss();
    // Two replies for two status requests: the first lets the receipt through, the second stops
    // the kick. The print therefore counts while the drawer does not.
    printer.script({FakeReceiptPrinter::Reply::with(QByteArray(1, FakeReceiptPrinter::readyByte)),
                    FakeReceiptPrinter::Reply::with(paperOut)});
    const auto kickFailed = afterCash(window.get(), true, app::SaleReceipt{.id = saleId});
    EXPECT_TRUE(kickFailed.printed);
    EXPECT_FALSE(kickFailed.drawerOpened);
    EXPECT_EQ(snack(), l.drawerFailed(l.printerPaperOut()));

    app::SnackBar::of(window.get())->dismiss();
    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", "{not json"));
    // Makes the road read the settings again and meet the broken text just stored.
    providers.invalidate(app::hardwareSettingsProvider);
    const qsizetype before = printed().size();
    const auto unreadable = afterCash(window.get(), true, app::SaleReceipt{.id = saleId});
    EXPECT_FALSE(unreadable.printed);
    EXPECT_EQ(snack(), l.unexpectedError());
    EXPECT_EQ(printed().size(), before);
    // After three failed roads the sale can still be read from the records.
    EXPECT_TRUE(awaitTask(services().documents().sale(saleId)).has_value());
}

TEST_F(ServicePrintRoadTest, ADocumentLongerThanThePaperIsToldAndNothingIsSent)
{
    useHardware(false, false);
    // Outside the printer's code page, so drawn as a picture: 2,000 lines are far past 3 m.
    nlohmann::json lines = nlohmann::json::array();
    for (int i = 0; i < 2000; ++i)
        lines.push_back({{"product_name", "肥皂"}, {"quantity", "1"}, {"line_total", 250}});
    const std::string document = nlohmann::json{{"lines", lines}}.dump();
    awaitTask(db().run([&](app::SqliteConnection& c) {
        // The sale is put straight into the table, with its document bound as a parameter, because
        // the test needs far more lines than the usual test sale has.
        app::Statement insert = c.prepare(
            "INSERT INTO store_sales VALUES ('s-long', 'B-9', 'Back', 1773057600, 0, 0, ?)");
        insert.bindValue(1, app::SqlValue(document));
        insert.step();
    }));
    const auto outcome = awaitTask(app::printDocument(
        window.get(), providers, app::SaleReceipt{.id = "s-long"}, app::PrintOptions{}));
    EXPECT_FALSE(outcome.printed);
    EXPECT_EQ(snack(), l.printerTooLong());
    // The length is found out before any connection is made, so no part of the picture reaches the
    // paper.
    EXPECT_TRUE(printer.connections().empty());
}

TEST_F(ServicePrintRoadTest, AClosedScreenStillGetsItsReceiptAndDrawer)
{
    const std::string saleId = sell();
    useHardware(true, true);
    auto* screen = new QWidget(window.get());
    // The task is started while the screen exists and awaited after it is deleted, so the rest of
    // the road runs without it.
    auto task = app::afterCashDocument(screen, providers, true, app::SaleReceipt{.id = saleId});
    delete screen;
    const auto outcome = awaitTask(std::move(task));
    EXPECT_TRUE(outcome.printed);
    EXPECT_TRUE(outcome.drawerOpened);
    EXPECT_EQ(printed(), statusRequest + receiptBytes(saleId) + statusRequest + kick());
}

// Both parts come out in order over a single connection, though each has its own status request.
TEST_F(ServicePrintRoadTest, ASaleRingsUpPrintsItsReceiptAndOpensTheDrawerOnOneJob)
{
    useHardware(true, true);
    const std::string saleId = sell();
    const auto outcome = afterCash(window.get(), true, app::SaleReceipt{.id = saleId});
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(printed(), statusRequest + receiptBytes(saleId) + statusRequest + kick());
    ASSERT_EQ(printer.connections().size(), 1u) << "the kick rides on the receipt's job";
    // Shows that the receipt is encoded as text in this language; the Arabic test below expects
    // the opposite.
    EXPECT_TRUE(receiptBytes(saleId).contains("Amoxicillin 250mg"));
}

// The same road through the system's print queue: a raw CUPS queue hands the printer the bytes
// unchanged, the receipt and then the kick, without a status request of its own.
TEST_F(ServicePrintRoadTest, ASaleRingsUpThroughThePrintQueue)
{
    // Without a usable queue the test is skipped on a developer's machine but fails in CI, where a
    // skip could go unnoticed.
    if (const auto why = CupsQueue::unavailable()) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << why->toStdString();
        GTEST_SKIP() << why->toStdString();
    }
    // The queue forwards to the fake printer's port, so the bytes can be read from the same place
    // as in the direct tests.
    const CupsQueue queue(printer.port());
    useHardware(true, true, PrinterConnection::windows, queue.name());
    const std::string saleId = sell();
    const auto outcome = afterCash(window.get(), true, app::SaleReceipt{.id = saleId});
    EXPECT_TRUE(outcome.printed);
    EXPECT_TRUE(outcome.drawerOpened);
    const QByteArray expected = receiptBytes(saleId) + kick();
    // The queue delivers in its own time, after the road has ended. No open connection alone would
    // also be true before it has connected, so the wait asks for the full length as well.
    processEventsUntil(
        [&] { return printer.allReceived().size() >= expected.size() && printer.openNow() == 0; });
    EXPECT_EQ(printer.allReceived(), expected);
    EXPECT_EQ(snack(), QString());
}

TEST_F(ServicePrintRoadTest, AnArabicScreenPrintsAPicture)
{
    useLanguage(QStringLiteral("ar"));
    // Read again, because the fixture took its texts before the language was changed.
    l = app::AppLocalizations::of(window.get());
    useHardware(false, false);
    const std::string saleId = sell();
    const auto outcome =
        awaitTask(app::printDocument(window.get(), providers, app::SaleReceipt{.id = saleId}, {}));
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(snack(), l.printed());
    const auto items = readEscPos(printed());
    // One picture among the items is enough here; the check below rules out that the product name
    // was also sent as text.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const EscPosItem& item) {
        return item.kind == EscPosItem::raster;
    }));
    EXPECT_FALSE(printed().contains("Amoxicillin")) << "drawn, not sent as text";
}

} // namespace
} // namespace pos::test
