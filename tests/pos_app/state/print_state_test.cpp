// The printer factory and the print service as app-wide state over a real database.
#include "pos_app/data/device_keys.h"
#include "pos_app/platform/bluetooth_printer.h"
#include "pos_app/platform/network_printer.h"
#include "pos_app/platform/usb_printer.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/print_state.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/fake_bluetooth_plugin.h"
#include "tests/support/fake_print_spooler.h"
#include "tests/support/manual_timers.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using namespace std::chrono_literals;

// Checks that the hardware settings decide which printer is used. The factory is first called
// directly with fake ports, and each result is recognised by its concrete class, so no device is
// involved. The later tests go through the providers: saved settings must reach the print service,
// and unreadable ones must become its failure.
TEST(PlatformPrinter, MakesANewPrinterOfTheConnectionEveryCall)
{
    const auto timers = std::make_shared<ManualTimers>();
    const auto spooler = std::make_shared<FakePrintSpooler>();
    const app::PrinterPorts ports{timers, spooler, std::make_shared<app::MethodChannels>(),
                                  std::make_shared<FakeBluetoothPlugin>()};
    // Settings that choose no connection give a null pointer, so a caller has to test the result.
    EXPECT_EQ(app::platformPrinter(HardwareSettings{}, ports), nullptr);
    HardwareSettings queue;
    queue.connection = PrinterConnection::windows;
    queue.printerName = "Receipt";
    const auto spooled = app::platformPrinter(queue, ports);
    // The cast gives null for a printer of another class, so the ASSERT checks the kind and also
    // guards the dereference below.
    const auto* windowsPrinter = dynamic_cast<const app::WindowsPrinter*>(spooled.get());
    ASSERT_NE(windowsPrinter, nullptr);
    EXPECT_EQ(windowsPrinter->printerName(), "Receipt");

    HardwareSettings network;
    network.connection = PrinterConnection::network;
    network.host = "printer.lan";
    const auto first = app::platformPrinter(network, ports);
    const auto second = app::platformPrinter(network, ports);
    const auto* printer = dynamic_cast<const app::NetworkPrinter*>(first.get());
    ASSERT_NE(printer, nullptr);
    // Both printers are still alive here, so different addresses prove two objects.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(printer->host(), "printer.lan");
    // The settings above name just a host, so the port and both timeouts are defaults.
    EXPECT_EQ(printer->port(), 9100);
    EXPECT_EQ(printer->connectTimeout(), 4s);
    EXPECT_EQ(printer->statusTimeout(), 1500ms);

    HardwareSettings paired;
    paired.printerName = "Counter";
    paired.printerAddress = "00:11:22:33:44:AA";
    paired.connection = PrinterConnection::bluetooth;
    const auto bluetooth = app::platformPrinter(paired, ports);
    const auto* bluetoothPrinter = dynamic_cast<const app::BluetoothPrinter*>(bluetooth.get());
    ASSERT_NE(bluetoothPrinter, nullptr);
    EXPECT_EQ(bluetoothPrinter->address(), "00:11:22:33:44:AA");
    // Without the channels and the plugin no Bluetooth printer can be made, and the factory
    // answers with null instead of throwing.
    EXPECT_EQ(app::platformPrinter(paired, {timers, spooler, nullptr, nullptr}), nullptr);

    // The connection decides how the address field is read: the same settings object now carries a
    // USB device id in it.
    paired.connection = PrinterConnection::usb;
    paired.printerAddress = "0416:5011:A1";
    const auto usb = app::platformPrinter(paired, ports);
    const auto* usbPrinter = dynamic_cast<const app::UsbPrinter*>(usb.get());
    ASSERT_NE(usbPrinter, nullptr);
    EXPECT_EQ(usbPrinter->deviceId(), "0416:5011:A1");
}

class PrintStateTest : public StateTest {
protected:
    // Writes raw text past the settings notifier, so malformed text can be stored too. The
    // provider is not told, and the caller has to invalidate it.
    void store(std::string text)
    {
        awaitTask(app::DeviceValueAccess::setValue(db(), std::string(app::DeviceKeys::hardware),
                                                   std::move(text)));
    }
};

TEST_F(PrintStateTest, PrintServiceFollowsTheStoredSettings)
{
    EXPECT_EQ(settled(app::printServiceProvider).settings(), HardwareSettings{});

    HardwareSettings saved;
    saved.connection = PrinterConnection::network;
    saved.host = "10.0.0.9";
    saved.paper = hw::PaperWidth::mm58;
    saved.drawer = true;
    awaitTask(providers.notifier(app::hardwareSettingsProvider).save(saved));
    // No invalidation is needed here, because the save through the notifier reaches the print
    // service.
    EXPECT_EQ(settled(app::printServiceProvider).settings(), saved);
}

TEST_F(PrintStateTest, UnreadableSettingsAreThePrintServicesFailure)
{
    // The stored texts are a port given as text, broken JSON, and 100000 open brackets; the last
    // would exhaust the stack of a parser that recursed at each bracket without a limit.
    for (const std::string& stored : {std::string("{\"port\": \"9100\"}"), std::string("{not json"),
                                      std::string(100000, '[')}) {
        // Shortened, so that a failure does not print all the brackets.
        SCOPED_TRACE(stored.substr(0, 20));
        store(stored);
        providers.invalidate(app::hardwareSettingsProvider);
        EXPECT_ANY_THROW(settled(app::printServiceProvider));
    }
}

} // namespace
} // namespace pos::test
