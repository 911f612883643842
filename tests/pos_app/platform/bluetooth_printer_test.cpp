// The Bluetooth printer on a Bluetooth link in memory.
#include "pos_app/platform/bluetooth_printer.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_bluetooth_plugin.h"
#include "tests/support/printer_test_helpers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::BluetoothPrinter;
using hw::HardwareFailure;
using hw::PrinterStatus;

// Drives `BluetoothPrinter` over a fake plugin that records its calls in order and holds the one
// current connection. That connection lives in the plugin, not in the printer object, so several
// printers made from the same plugin compete for it. The tests follow from this: a printer may
// reuse a connection to its own address, must not print on or cut another's, and has to replace it
// when connecting itself.
const hw::EncodedDocument document{QByteArray("receipt\n")};

class BluetoothPrinterTest : public testing::Test {
protected:
    // Shared by the test and every printer it makes, so the test can read the calls and switch an
    // answer off after a printer exists.
    std::shared_ptr<FakeBluetoothPlugin> plugin = std::make_shared<FakeBluetoothPlugin>();
    BluetoothPrinter printer(const QString& address) { return BluetoothPrinter(address, plugin); }
};

TEST_F(BluetoothPrinterTest, PrintsOverItsConnectionAndNeverKnowsThePaper)
{
    BluetoothPrinter a = printer(printerA);
    EXPECT_EQ(awaitTask(a.status()), PrinterStatus::offline);
    awaitTask(a.connect());
    // Being connected is all the link can tell, so the status goes from offline to unknown and
    // never claims that the printer is ready.
    EXPECT_EQ(awaitTask(a.status()), PrinterStatus::unknown);
    awaitTask(a.printDocument(document));
    awaitTask(a.disconnect());
    EXPECT_EQ(plugin->written, "receipt\n");
    // The two status calls made so far left no entry, so asking for the status does not touch the
    // link. "write 8" is the length of "receipt" plus its newline.
    EXPECT_EQ(plugin->calls,
              QStringList({"permitted", "on", "connect " + printerA, "write 8", "disconnect"}));
    EXPECT_EQ(awaitTask(a.status()), PrinterStatus::offline);
}

TEST_F(BluetoothPrinterTest, ConnectionItAlreadyHoldsIsUsedWithoutConnectingAgain)
{
    // This printer object is gone at the end of the statement, yet the connection stays open in
    // the plugin for the next one to find.
    awaitTask(printer(printerA).connect());
    plugin->calls.clear();
    BluetoothPrinter again = printer(printerA);
    awaitTask(again.connect());
    // Permission and the radio are checked even when the connection is already there; only the
    // connecting itself is skipped.
    EXPECT_EQ(plugin->calls, QStringList({"permitted", "on"}));
    EXPECT_EQ(awaitTask(again.status()), PrinterStatus::unknown);
}

TEST_F(BluetoothPrinterTest, FailuresNameTheirCause)
{
    struct Case {
        const char* what;
        std::function<void(FakeBluetoothPlugin&)> arrange;
        HardwareFailure failure;
        QString message;
    };
    for (const Case& c : {
             Case{"not permitted", [](auto& p) { p.allowed = false; },
                  HardwareFailure::permissionDenied, "Bluetooth"},
             Case{"switched off", [](auto& p) { p.on = false; }, HardwareFailure::offline,
                  "Bluetooth is switched off"},
             Case{"no answer", [](auto& p) { p.connectAnswers = false; }, HardwareFailure::offline,
                  "No connection to " + printerA},
         }) {
        SCOPED_TRACE(c.what);
        // A new plugin for each case, so that just one condition is broken at a time.
        auto fresh = std::make_shared<FakeBluetoothPlugin>();
        c.arrange(*fresh);
        BluetoothPrinter a(printerA, fresh);
        const hw::HardwareException failure = hardwareFailureOf(a.connect());
        EXPECT_EQ(failure.failure(), c.failure);
        EXPECT_EQ(failure.message(), c.message);
        // A failed connect must leave no address behind, or a later print would take the link for
        // its own.
        EXPECT_EQ(fresh->connectedTo, QString());
    }
}

// Two failures are kept apart: without its connection the printer reports `notConnected`, while a
// write refused on an open connection reports `offline` and names the address.
TEST_F(BluetoothPrinterTest, PrintingWithoutItsConnectionOrARefusedWriteFails)
{
    BluetoothPrinter a = printer(printerA);
    EXPECT_EQ(hardwareFailureOf(a.printDocument(document)).failure(),
              HardwareFailure::notConnected);
    awaitTask(a.connect());
    plugin->writeAnswers = false;
    const hw::HardwareException failure = hardwareFailureOf(a.printDocument(document));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_EQ(failure.message(), "Writing to " + printerA + " failed");
}

// One printer's leftover connection must never carry another printer's receipt, and one
// printer's disconnect must not cut another's connection.
TEST_F(BluetoothPrinterTest, PrinterUsesAndEndsOnlyAConnectionToItsOwnAddress)
{
    BluetoothPrinter a = printer(printerA);
    BluetoothPrinter b = printer(printerB);
    awaitTask(a.connect());
    EXPECT_EQ(awaitTask(b.status()), PrinterStatus::offline);
    EXPECT_EQ(hardwareFailureOf(b.printDocument(document)).failure(),
              HardwareFailure::notConnected);
    awaitTask(b.disconnect());
    EXPECT_EQ(plugin->connectedTo, printerA);

    plugin->calls.clear();
    awaitTask(b.connect());
    // The connection to the first printer is ended before the second is opened, since the plugin
    // holds one at a time.
    EXPECT_EQ(plugin->calls, QStringList({"permitted", "on", "disconnect", "connect " + printerB}));
    EXPECT_EQ(plugin->connectedTo, printerB);
    EXPECT_EQ(awaitTask(a.status()), PrinterStatus::offline);
    awaitTask(b.printDocument(document));
    awaitTask(a.disconnect());
    EXPECT_EQ(plugin->connectedTo, printerB);
    // One receipt only: the refused print of the second printer, made while the first was
    // connected, wrote nothing.
    EXPECT_EQ(plugin->written, "receipt\n");
}

} // namespace
} // namespace pos::test
