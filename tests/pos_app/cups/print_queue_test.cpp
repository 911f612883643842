// The print queue printer on a real CUPS server: a raw queue leading to the loopback receipt
// printer, driven through the print service as the till drives it.
#include "pos_app/platform/linux/cups_print_spooler.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_app/printing/platform_printer_discovery.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/print_state.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/cups_queue.h"
#include "tests/support/fake_receipt_printer.h"
#include "tests/support/manual_timers.h"
#include "tests/support/printer_test_helpers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using app::WindowsPrinter;
using hw::HardwareFailure;
using hw::PrinterStatus;

// The length is given because the bytes include a zero; without it the array would end after the
// first two.
const QByteArray drawerKick("\x1B\x70\x00\x19\xFA", 5);
const hw::ReceiptDocument receipt{{hw::ReceiptText{"Rovalen+", hw::LineAlign::center, true, true},
                                   hw::receiptRule, hw::ReceiptColumns{"Total", "12.50"},
                                   hw::ReceiptFeed{}},
                                  "en"};

// Each test gets its own loopback printer and a CUPS queue that leads to it. The printer is
// declared before the queue, so its port exists when the queue is made and it outlives the queue
// at the end.
class PrintQueueTest : public ::testing::Test {
protected:
    FakeReceiptPrinter fake;
    std::shared_ptr<app::PrintSpooler> spooler = std::make_shared<app::CupsPrintSpooler>();
    // Stays empty until SetUp knows there is a server. Test bodies may use it unchecked, because a
    // failure or skip in SetUp keeps the body from running.
    std::optional<CupsQueue> queue;

    void SetUp() override
    {
        if (const auto why = CupsQueue::unavailable()) {
            // CI has the server; missing there, the tests would pass without printing.
            if (qEnvironmentVariable("CI") == "true")
                FAIL() << why->toStdString();
            GTEST_SKIP() << why->toStdString();
        }
        queue.emplace(fake.port());
    }

    WindowsPrinter printer() { return WindowsPrinter(queue->name(), spooler); }
    // Until the printer has seen this many jobs come and go.
    void settle(std::size_t jobs)
    {
        // Both conditions are needed: the count alone is already reached while the last job is
        // still sending its bytes. The count must match exactly, so one job too many is never
        // taken as settled.
        processEventsUntil(
            [&] { return fake.connections().size() == jobs && fake.openNow() == 0; });
    }
};

TEST_F(PrintQueueTest, ReceiptAndDrawerKickReachThePrinterUnchanged)
{
    HardwareSettings settings;
    // The connection kind is the Windows one here too; the spooler handed over below is what makes
    // the job go to CUPS.
    settings.connection = PrinterConnection::windows;
    settings.printerName = queue->name().toStdString();
    settings.drawer = true;
    const app::PrintService service(
        settings,
        [this](const HardwareSettings& s) {
            return app::platformPrinter(
                s, {std::make_shared<ManualTimers>(), spooler, nullptr, nullptr});
        },
        app::rasterizeReceipt);
    // The same service encodes the receipt separately, so the comparison below is about the bytes
    // surviving the queue, not about whether the encoding is right.
    const QByteArray encoded = awaitTask(service.encode(receipt)).bytes();

    const app::PrintResult result = awaitTask(service.print(receipt, true));
    EXPECT_EQ(result.drawerFailure, std::nullopt);
    // The receipt and the drawer kick travel as two jobs, hence two connections and two titles.
    settle(2);
    EXPECT_EQ(fake.allReceived(), encoded + drawerKick);
    EXPECT_EQ(queue->completedJobTitles(2), QStringList({"Rovalen+ receipt", "Rovalen+ receipt"}));
}

TEST_F(PrintQueueTest, InstalledListsTheQueueAndAnUnknownNameFailsToConnect)
{
    EXPECT_THAT(WindowsPrinter::installed(*spooler), testing::Contains(queue->name()));
    const app::PlatformPrinterDiscovery discovery({spooler, nullptr, nullptr, nullptr});
    EXPECT_THAT(awaitTask(discovery.find(PrinterConnection::windows)),
                testing::Contains(app::FoundPrinter{queue->name(), queue->name()}));

    WindowsPrinter unknown(queue->name() + "-gone", spooler);
    const auto failure = hardwareFailureOf(unknown.connect());
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    // The message speaks of OpenPrinter even though the name was looked up in CUPS.
    EXPECT_EQ(failure.message(), "OpenPrinter \"" + queue->name() + "-gone\" failed (1030)");

    // A NUL would end the name early in libcups and reach the real queue; a huge name is
    // refused by the server.
    for (const QString& hostile : {queue->name() + QChar(0) + "x", QString(100000, 'q')}) {
        // The size tells the two names apart in a failure message without printing a zero
        // character or 100000 letters.
        SCOPED_TRACE(hostile.size());
        WindowsPrinter odd(hostile, spooler);
        const auto refused = hardwareFailureOf(odd.connect());
        EXPECT_EQ(refused.failure(), HardwareFailure::offline);
        EXPECT_THAT(refused.message()->toStdString(), testing::StartsWith("OpenPrinter \""));
        // A refused connect leaves the printer unconnected, so printing reports notConnected
        // instead of trying the name again.
        EXPECT_EQ(
            hardwareFailureOf(odd.printDocument(hw::EncodedDocument(QByteArray("x")))).failure(),
            HardwareFailure::notConnected);
    }
}

TEST_F(PrintQueueTest, StoppedQueueIsOfflineAndPrintsAgainOnceStarted)
{
    // One printer object stays connected through the stop and the start, so the changes in status
    // come from the queue and not from a new connection.
    WindowsPrinter connected = printer();
    awaitTask(connected.connect());
    // A running queue is reported as unknown, which is therefore the good answer here and the one
    // expected again after the start.
    EXPECT_EQ(awaitTask(connected.status()), PrinterStatus::unknown);

    queue->stop();
    EXPECT_EQ(awaitTask(connected.status()), PrinterStatus::offline);
    const auto failure =
        hardwareFailureOf(connected.printDocument(hw::EncodedDocument(QByteArray("stopped"))));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    // The refused document must not wait in the queue, or it would come out as soon as the queue
    // is started.
    EXPECT_EQ(queue->jobCount(), 0);
    EXPECT_TRUE(fake.connections().empty());

    queue->start();
    EXPECT_EQ(awaitTask(connected.status()), PrinterStatus::unknown);
    awaitTask(connected.printDocument(hw::EncodedDocument(QByteArray("started"))));
    settle(1);
    // Equality, not containment: the bytes "stopped" from the refused attempt must not have
    // arrived as well.
    EXPECT_EQ(fake.allReceived(), "started");
    awaitTask(connected.disconnect());
}

} // namespace
} // namespace pos::test
