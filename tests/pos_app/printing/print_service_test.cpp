// The print service printing for real to a receipt printer on loopback: what reaches the paper,
// the drawer kick, failures, and overlapping uses of the one printer.
#include "pos_app/platform/network_printer.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/printer_queue.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_hardware/escpos_encoder.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_reader.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/manual_timers.h"
#include "tests/support/printer_test_helpers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using app::PrintResult;
using app::PrintService;
using hw::HardwareException;
using hw::HardwareFailure;
using Reply = FakeReceiptPrinter::Reply;
using namespace std::chrono_literals;

// The length is passed because the third byte is zero: built from the literal alone, the array
// would stop there and hold two bytes instead of five.
const QByteArray drawerKick("\x1B\x70\x00\x19\xFA", 5);

// The language decides how a receipt is sent: the same layout goes out as text for "en" and as
// raster bands for "ar". The total's label is the other part that varies, so two receipts in one
// language can be told apart on the wire.
hw::ReceiptDocument receipt(QString language, QString total)
{
    return {{hw::ReceiptText{"Rovalen+", hw::LineAlign::center, true, true}, hw::receiptRule,
             hw::ReceiptColumns{total, "12.50"}, hw::ReceiptFeed{}},
            std::move(language)};
}
const hw::ReceiptDocument english = receipt("en", "Total");
const hw::ReceiptDocument arabic = receipt("ar", QString::fromUtf8("الإجمالي"));

// GoogleTest builds this fixture anew for each test, so the fake's connections, the clock and the
// counter start fresh. app::printerQueue() is not part of it, which is why tests that end in a
// failure also check that the queue is left free.
class PrintServiceTest : public ::testing::Test {
protected:
    FakeReceiptPrinter fake;
    // Shared with each network printer the factory makes. Time moves only when a test calls
    // advance(), so timeouts run out at a chosen moment and without real waiting.
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    int printersMade = 0;

    // Settings for the fake printer, which a print service reaches through network printers.
    HardwareSettings settingsFor(PrinterConnection connection, bool drawer)
    {
        HardwareSettings settings;
        settings.connection = connection;
        settings.host = fake.host().toStdString();
        settings.port = fake.port();
        settings.drawer = drawer;
        return settings;
    }
    // The returned factory captures this fixture by pointer, so a service built from it must not
    // outlive the test. Counting happens when a printer is made, not when it connects.
    app::PrinterFactory networkPrinters()
    {
        return [this](const HardwareSettings& s) -> std::unique_ptr<hw::ReceiptPrinter> {
            ++printersMade;
            return std::make_unique<app::NetworkPrinter>(QString::fromStdString(s.host), s.port, 4s,
                                                         1500ms, timers);
        };
    }
    PrintService service(PrinterConnection connection, bool drawer)
    {
        return PrintService(settingsFor(connection, drawer), networkPrinters(),
                            app::rasterizeReceipt);
    }
    // Lets the fake read what was sent and see the connection closed.
    void settle(std::size_t connections)
    {
        // The count is exact and includes connections already closed, so a test passes the total
        // opened so far, not the number since its last call.
        processEventsUntil(
            [&] { return fake.connections().size() == connections && fake.openNow() == 0; });
    }
};

TEST_F(PrintServiceTest, WithoutPrinterNothingIsEncodedOrOpened)
{
    int rasterized = 0;
    const PrintService none(
        HardwareSettings{},
        [&](const HardwareSettings&) -> std::unique_ptr<hw::ReceiptPrinter> {
            ++printersMade;
            return nullptr;
        },
        [&](const hw::ReceiptDocument& d, hw::PaperWidth p) {
            ++rasterized;
            return app::rasterizeReceipt(d, p);
        });
    // Arabic with a kick asks for the most work possible: rasterizing, a printer and the drawer.
    // The missing printer has to be noticed before any of it starts.
    const auto failure = hardwareFailureOf(none.print(arabic, true));
    EXPECT_EQ(failure.failure(), HardwareFailure::unsupported);
    EXPECT_EQ(failure.message(), QStringLiteral("No printer is set up"));
    // Opening the drawer for cash with no printer, or with a printer but no drawer fitted,
    // finishes quietly where print() fails. Both services count into printersMade, so the zero
    // below covers both.
    awaitTask(none.openDrawerForCash());
    awaitTask(service(PrinterConnection::network, false).openDrawerForCash());
    EXPECT_EQ(printersMade, 0);
    EXPECT_EQ(rasterized, 0);
    // A connection would only show up at the fake once events are handled, so the loop gets a turn
    // before the list is checked for being empty.
    turnEventLoop();
    EXPECT_TRUE(fake.connections().empty());

    const auto noPrinter = hardwareFailureOf(app::PrinterCashDrawer(nullptr).open());
    EXPECT_EQ(noPrinter.failure(), HardwareFailure::unsupported);
    EXPECT_FALSE(noPrinter.message());
}

TEST_F(PrintServiceTest, EncodingFailsBeforeAnyConnection)
{
    // The receipt must be the Arabic one, since English goes out as text and would not need this
    // rasterizer. Its exception reaches the caller with its own type, not turned into a
    // HardwareException.
    const PrintService failing(settingsFor(PrinterConnection::network, false), networkPrinters(),
                               [](const hw::ReceiptDocument&, hw::PaperWidth) -> hw::RasterImage {
                                   throw std::runtime_error("no fonts");
                               });
    EXPECT_THROW(awaitTask(failing.print(arabic)), std::runtime_error);
    turnEventLoop();
    EXPECT_TRUE(fake.connections().empty());
    EXPECT_FALSE(app::printerQueue().busy());
}

TEST_F(PrintServiceTest, DrawerKickFollowsOnTheSameConnectionOnlyWhenAskedAndFitted)
{
    const struct {
        bool drawer;
        bool kick;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    std::size_t connections = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawer " << c.drawer << " kick " << c.kick);
        const PrintService printing = service(PrinterConnection::network, c.drawer);
        const PrintResult result = awaitTask(printing.print(english, c.kick));
        EXPECT_FALSE(result.drawerFailure);
        settle(++connections);
        // Encoding again gives the expected document bytes, so this checks what surrounds the
        // document rather than its contents. Only the first case adds a second status request and
        // the kick.
        QByteArray expected = statusRequest + awaitTask(printing.encode(english)).bytes();
        if (c.drawer && c.kick)
            expected += statusRequest + drawerKick;
        EXPECT_EQ(fake.connections().back().received, expected);
    }
    EXPECT_EQ(fake.mostOpenAtOnce(), 1);
}

TEST_F(PrintServiceTest, EnglishPrintsAsTextAndArabicAsBandsAcrossThePaper)
{
    const PrintService printing = service(PrinterConnection::network, false);
    awaitTask(printing.print(english));
    awaitTask(printing.print(arabic));
    settle(2);

    const auto text = readEscPos(fake.connections()[0].received);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[0].bytes, statusRequest);
    // In ESC/POS, 1B 40 resets the printer and 1B 74 selects a code table. The reset has to come
    // first, or it would undo the selection.
    EXPECT_EQ(text[1].bytes, QByteArray("\x1B\x40"));
    EXPECT_EQ(text[2].bytes, QByteArray("\x1B\x74\x13"));
    EXPECT_THAT(text,
                testing::Contains(testing::Field(&EscPosItem::bytes, QByteArray("Rovalen+"))));
    EXPECT_THAT(
        text,
        testing::Not(testing::Contains(testing::Field(&EscPosItem::kind, EscPosItem::raster))));

    const auto picture = readEscPos(fake.connections()[1].received);
    int bands = 0;
    for (const EscPosItem& item : picture) {
        // Even the Latin heading and the amount are drawn into the picture, so no text item may
        // appear anywhere in the Arabic receipt.
        EXPECT_NE(item.kind, EscPosItem::text);
        if (item.kind == EscPosItem::raster) {
            ++bands;
            EXPECT_EQ(item.widthDots, 576);
            // One bit per dot makes 576 / 8 = 72 bytes a row, so a band of 10 rows must hold 720
            // bytes.
            EXPECT_EQ(item.bytes.size(), 72 * item.rows);
        }
    }
    // Without this, a receipt with no bands would pass, as the size checks in the loop would never
    // run.
    EXPECT_GE(bands, 1);
    EXPECT_EQ(escPosCommands(fake.connections()[1].received).back(),
              QByteArray("\x1D\x56\x42\x03"));
}

TEST_F(PrintServiceTest, PaperOutSendsNothingAndClosesThePrinter)
{
    // 0x72 is read as paper out, while 0x12, used in the next test, lets the document through; the
    // two differ in the bits 0x60.
    fake.script({Reply::with("\x72")});
    // The service is a temporary, which lives until the end of this full expression. The task
    // therefore has to be awaited inside it, not stored and awaited later.
    const auto failure =
        hardwareFailureOf(service(PrinterConnection::network, true).print(english, true));
    EXPECT_EQ(failure.failure(), HardwareFailure::paperOut);
    settle(1);
    EXPECT_EQ(fake.connections()[0].received, statusRequest);
}

TEST_F(PrintServiceTest, FailedKickAfterThePrintedDocumentIsReportedNotThrown)
{
    // The answer to the kick's status request shows the receipt read; the kick itself fails.
    fake.script({Reply::with("\x12"), Reply::with("\x72")});
    const PrintService printing = service(PrinterConnection::network, true);
    const PrintResult result = awaitTask(printing.print(english, true));
    // Stops the test here when there is no failure, because the next line dereferences the
    // optional.
    ASSERT_TRUE(result.drawerFailure);
    EXPECT_EQ(result.drawerFailure->failure(), HardwareFailure::paperOut);
    settle(1);
    // The second status request went out but no kick bytes followed it: the paper-out answer stops
    // the kick before it is sent.
    EXPECT_EQ(fake.connections()[0].received,
              statusRequest + awaitTask(printing.encode(english)).bytes() + statusRequest);
    EXPECT_FALSE(app::printerQueue().busy());
}

TEST_F(PrintServiceTest, APrinterClosingBeforeItShowsTheReceiptReadFailsThePrint)
{
    // It may have read the whole receipt, or not: nothing after it shows which.
    fake.closeAfterCut();
    const PrintService printing = service(PrinterConnection::network, true);
    // Here the failure is thrown, unlike the failed kick above, which comes back in the result.
    EXPECT_EQ(hardwareFailureOf(printing.print(english, true)).failure(), HardwareFailure::offline);
    EXPECT_FALSE(app::printerQueue().busy());
}

TEST_F(PrintServiceTest, APrinterThatStopsReadingFailsItsJobAndTheNextOneGoesThrough)
{
    // The fake takes the status request and then stops reading, so the job gets past its status
    // check and stalls on the receipt itself.
    fake.takeOnly(statusRequest.size());
    const PrintService printing = service(PrinterConnection::network, true);
    auto stuck = printing.print(english);
    auto next = printing.print(english); // waits in the printer queue
    // Waits until the 10 s deadline is the only timer left. By then the first job's shorter timers
    // are gone, and the queued job has not started any of its own.
    processEventsUntil(
        [&] { return timers->pending() == std::vector{std::chrono::milliseconds(10s)}; });
    timers->advance(10s);
    // Must come before the second job is awaited, or that one would stall on the same unread
    // bytes.
    fake.takeEverything();
    const HardwareException failure = hardwareFailureOf(std::move(stuck));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    awaitTask(std::move(next));
    settle(2);
    EXPECT_EQ(fake.connections()[1].received,
              statusRequest + awaitTask(printing.encode(english)).bytes());
}

// A drawer kick once waited behind a stalled document for the document's whole deadline, the
// cashier with the drawer shut.
TEST_F(PrintServiceTest, ADrawerKickGoesAtOnceBesideAStalledDocument)
{
    const PrintService printing = service(PrinterConnection::network, true);
    fake.script({Reply::none()});
    auto stalled = printing.print(english);
    // Once its status request has arrived, the document is sure to be connection 0, and the kicks
    // become 1 and 2.
    processEventsUntil(
        [&] { return !fake.connections().empty() && fake.connections()[0].statusRequests == 1; });
    const auto pendingBefore = timers->pending();

    auto first = printing.openDrawerForCash();
    auto second = printing.openDrawerForCash(); // kicks go in turn among themselves
    // Also stops when something is waiting in the queue, so a kick held up behind the document
    // fails the expectation below instead of keeping this wait going.
    processEventsUntil([&] { return second.isReady() || app::printerQueue().waiting() > 0; });
    EXPECT_TRUE(first.isReady() && second.isReady()) << "a kick waits behind the document";
    EXPECT_FALSE(stalled.isReady());
    EXPECT_EQ(timers->pending(), pendingBefore); // no clock moved for the kicks

    // Runs out the wait for the status answer. Silence is not a failure: the document then goes on
    // and prints.
    timers->advance(1500ms);
    awaitTask(std::move(stalled));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    settle(3);
    EXPECT_EQ(fake.connections()[1].received, statusRequest + drawerKick);
    EXPECT_EQ(fake.connections()[2].received, statusRequest + drawerKick);
}

TEST_F(PrintServiceTest, DrawerOpensAloneWithOneKick)
{
    awaitTask(service(PrinterConnection::network, true).openDrawerForCash());
    settle(1);
    EXPECT_EQ(fake.connections()[0].received, statusRequest + drawerKick);
}

TEST_F(PrintServiceTest, UnreachablePrinterFailsAndFreesTheQueue)
{
    HardwareSettings settings = settingsFor(PrinterConnection::network, false);
    // Cut to 16 bits, this would be the fake's own port again: 40000 + 65536 = 105536, which wraps
    // to 40000. The print would then succeed, so the expected failure also shows that the port is
    // not cut.
    settings.port += 65536; // no TCP port at all
    const PrintService unreachable(settings, networkPrinters(), app::rasterizeReceipt);
    EXPECT_EQ(hardwareFailureOf(unreachable.print(english)).failure(), HardwareFailure::offline);
    EXPECT_FALSE(app::printerQueue().busy());
    // The next use gets the printer.
    awaitTask(service(PrinterConnection::network, false).print(english));
    // One connection in all: the failed attempt never reached the fake.
    settle(1);
}

TEST_F(PrintServiceTest, OverlappingUsesTakeThePrinterInTurnInCallOrder)
{
    const PrintService printing = service(PrinterConnection::network, true);
    const hw::ReceiptDocument second = receipt("en", "Second");
    // The first one waits on a silent printer while the next queues behind it; a drawer kick
    // goes beside them.
    fake.script({Reply::none()});
    auto first = printing.print(english, true);
    auto drawer = printing.openDrawerForCash();
    auto next = printing.print(second);
    processEventsUntil(
        [&] { return !fake.connections().empty() && fake.connections()[0].statusRequests == 1; });
    // Awaited before the clock moves, so the kick has to finish while the first document is still
    // waiting for its answer.
    awaitTask(std::move(drawer));
    timers->advance(1500ms);
    awaitTask(std::move(first));
    awaitTask(std::move(next));
    settle(3);
    // The two are the stalled document and the separate kick. The second document opens its
    // connection only after the first has closed.
    EXPECT_EQ(fake.mostOpenAtOnce(), 2);
    // The first print's own kick stays on its connection, after its document, apart from the
    // separate kick on connection 1.
    EXPECT_EQ(fake.connections()[0].received,
              statusRequest + awaitTask(printing.encode(english)).bytes() + statusRequest +
                  drawerKick);
    EXPECT_EQ(fake.connections()[1].received, statusRequest + drawerKick);
    EXPECT_EQ(fake.connections()[2].received,
              statusRequest + awaitTask(printing.encode(second)).bytes());
}

} // namespace
} // namespace pos::test
