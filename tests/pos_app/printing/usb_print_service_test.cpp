// A receipt and a drawer kick through the print service onto the real USB printer channel.
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/print_state.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/usblp_tree.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using UsbPrintServiceTest = UsblpTreeTest;

// Sends one receipt and a drawer kick through PrintService and platformPrinter, and compares what
// arrives at the printer's node byte for byte. The fixture provides the node folder, the timers
// and the method channels that the printer is built on. The expected receipt comes from the same
// service's encode, so the test covers the transport and not the drawing.
const QByteArray drawerKick("\x1B\x70\x00\x19\xFA", 5);

TEST_F(UsbPrintServiceTest, ReceiptAndDrawerKickArriveUnchangedThroughThePrintService)
{
    FifoReader reader(nodes + "/lp0");
    HardwareSettings settings;
    settings.connection = PrinterConnection::usb;
    settings.printerAddress = "0416:5011:A1";
    settings.drawer = true;
    const app::PrinterPorts ports{timers, nullptr, channels, nullptr};
    const app::PrintService service(
        settings, [&ports](const HardwareSettings& s) { return app::platformPrinter(s, ports); },
        app::rasterizeReceipt);
    const hw::ReceiptDocument receipt{
        {hw::ReceiptText{"Rovalen+", hw::LineAlign::center, true, true}, hw::receiptRule,
         hw::ReceiptColumns{"Total", "12.50"}, hw::ReceiptFeed{}},
        "en"};
    const QByteArray encoded = awaitTask(service.encode(receipt)).bytes();

    const app::PrintResult result = awaitTask(service.print(receipt, true));
    EXPECT_EQ(result.drawerFailure, std::nullopt);
    // The kick must follow the receipt directly, with nothing between or after. Its length of 5 is
    // spelled out because its third byte is zero, where a C string would end.
    EXPECT_EQ(reader.readAll(), encoded + drawerKick);
}

} // namespace
} // namespace pos::test
