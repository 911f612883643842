// The printer search by kind of connection: the print queues, a Bluetooth link in memory, and
// the real Bluetooth link on a machine without an adapter.
#include "pos_app/platform/bluetooth_port.h"
#include "pos_app/platform/linux/linux_bluetooth_plugin.h"
#include "pos_app/printing/platform_printer_discovery.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_bluetooth_plugin.h"
#include "tests/support/fake_print_spooler.h"
#include "tests/support/manual_timers.h"
#include "tests/support/printer_test_helpers.h"

#include <gmock/gmock.h>

#include <QDBusConnection>
#include <QThread>

namespace pos::test {
namespace {

using app::FoundPrinter;
using app::PrinterConnection;
using hw::HardwareFailure;

// The fakes are held by shared pointer both here and in the discovery object, so a test can change
// the queues or the Bluetooth state after the search object exists. They are declared before it
// because its initializer reads them.
class DiscoveryTest : public testing::Test {
protected:
    std::shared_ptr<FakeBluetoothPlugin> plugin = std::make_shared<FakeBluetoothPlugin>();
    std::shared_ptr<FakePrintSpooler> spooler = std::make_shared<FakePrintSpooler>();
    std::shared_ptr<app::MethodChannels> channels = std::make_shared<app::MethodChannels>();
    app::PlatformPrinterDiscovery discovery{
        {spooler, plugin, std::make_shared<app::PluginBluetoothPort>(plugin), channels}};

    std::vector<FoundPrinter> find(PrinterConnection connection)
    {
        return awaitTask(discovery.find(connection));
    }
};

TEST_F(DiscoveryTest, TypedInConnectionsFindNothingAndTouchNoDevice)
{
    for (const auto connection : {PrinterConnection::none, PrinterConnection::network}) {
        SCOPED_TRACE(app::toString(connection));
        EXPECT_TRUE(find(connection).empty());
    }
    // An empty result alone would not prove this: a search that asked a device and found nothing
    // would look the same, so the recorded calls are checked too.
    EXPECT_TRUE(plugin->calls.isEmpty());
    EXPECT_TRUE(spooler->calls().empty());
}

TEST_F(DiscoveryTest, EachKindFindsItsOwnPrinters)
{
    spooler->queues = {"Receipt", "Kitchen"};
    // A print queue has no address apart from its name, so the name fills both fields. A Bluetooth
    // printer has its own address in the second one.
    EXPECT_EQ(find(PrinterConnection::windows),
              (std::vector<FoundPrinter>{{"Receipt", "Receipt"}, {"Kitchen", "Kitchen"}}));
    ASSERT_EQ(spooler->calls().size(), 1u);
    // Listing the queues must run on another thread, so a slow spooler does not hold up the
    // caller.
    EXPECT_NE(spooler->calls()[0].thread, QThread::currentThread());

    plugin->paired = {{"Counter", printerA}, {"Back office", printerB}};
    EXPECT_EQ(find(PrinterConnection::bluetooth),
              (std::vector<FoundPrinter>{{"Counter", printerA}, {"Back office", printerB}}));
    plugin->on = false;
    const hw::HardwareException off =
        hardwareFailureOf(discovery.find(PrinterConnection::bluetooth));
    EXPECT_EQ(off.failure(), HardwareFailure::offline);
    EXPECT_EQ(off.message(), "Bluetooth is switched off");
    // Bluetooth is still switched off here, so the changed message shows that a missing permission
    // is reported ahead of the missing power.
    plugin->allowed = false;
    EXPECT_EQ(hardwareFailureOf(discovery.find(PrinterConnection::bluetooth)).message(),
              "Bluetooth");
}

TEST(BluetoothWithoutAdapter, SearchSaysBluetoothIsSwitchedOff)
{
    // CI machines (and this one) have no Bluetooth adapter: the real link must say so.
    const auto plugin = std::make_shared<app::LinuxBluetoothPlugin>(
        QDBusConnection::systemBus(), std::make_shared<ManualTimers>());
    // On a machine with an adapter the outcome depends on its state and on what is paired, so
    // there is nothing fixed to expect.
    if (plugin->hasAdapter())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    // The spooler and the channels are null: a Bluetooth search has to manage with the plugin and
    // the port alone.
    const app::PlatformPrinterDiscovery discovery(
        {nullptr, plugin, std::make_shared<app::PluginBluetoothPort>(plugin), nullptr});
    const hw::HardwareException failure =
        hardwareFailureOf(discovery.find(app::PrinterConnection::bluetooth));
    EXPECT_EQ(failure.failure(), hw::HardwareFailure::offline);
    EXPECT_EQ(failure.message(), "Bluetooth is switched off");
}

} // namespace
} // namespace pos::test
