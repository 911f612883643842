// Printers, the print service and the print road made from the stored hardware settings.
#include "pos_app/state/print_state.h"

#include "pos_app/platform/bluetooth_printer.h"
#include "pos_app/platform/network_printer.h"
#include "pos_app/platform/usb_printer.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_app/printing/platform_printer_discovery.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/service_print_road.h"
#include "pos_app/state/settled_value.h"

#include <nlohmann/json.hpp>

#ifdef Q_OS_WIN
#include "pos_app/platform/windows/winspool_print_spooler.h"
#else
#include "pos_app/platform/linux/cups_print_spooler.h"
#include "pos_app/platform/linux/linux_bluetooth_plugin.h"
#endif

#include <chrono>

namespace pos::app {

using namespace std::chrono_literals;

// Turns the stored hardware settings into printer objects and the services built on them. The port
// providers feed both the printer factory and the discovery, so printing and searching share one
// spooler, one set of channels and one Bluetooth link. The print service joins that factory with
// the settings, which it has to wait for. These links are watched, so a change upstream rebuilds
// what hangs on it, while the print road watches nothing and stays in place.
std::unique_ptr<hw::ReceiptPrinter> platformPrinter(const HardwareSettings& settings,
                                                    const PrinterPorts& ports)
{
    switch (settings.connection) {
    case PrinterConnection::windows:
        return std::make_unique<WindowsPrinter>(QString::fromStdString(settings.printerName),
                                                ports.spooler);
    case PrinterConnection::network:
        return std::make_unique<NetworkPrinter>(QString::fromStdString(settings.host),
                                                settings.port, 4s, 1500ms, ports.timers);
    case PrinterConnection::usb:
        return std::make_unique<UsbPrinter>(QString::fromStdString(settings.printerAddress),
                                            ports.channels);
    case PrinterConnection::bluetooth:
        // Without a link this case leaves the switch and ends at the shared null return, so a
        // caller has to expect null even when a connection is chosen.
        if (ports.bluetooth)
            return std::make_unique<BluetoothPrinter>(
                QString::fromStdString(settings.printerAddress), ports.bluetooth);
        break;
    case PrinterConnection::none:
        break;
    }
    return nullptr;
}

const Provider<std::shared_ptr<PrintSpooler>> printSpoolerProvider([](Ref) {
#ifdef Q_OS_WIN
    return std::shared_ptr<PrintSpooler>(std::make_shared<WinspoolPrintSpooler>());
#else
    return std::shared_ptr<PrintSpooler>(std::make_shared<CupsPrintSpooler>());
#endif
});

const Provider<std::shared_ptr<BluetoothPlugin>> bluetoothPluginProvider([](Ref ref) {
#ifdef Q_OS_WIN
    (void)ref;
    return std::shared_ptr<BluetoothPlugin>();
#else
    return std::shared_ptr<BluetoothPlugin>(
        LinuxBluetoothPlugin::onSystemBus(ref.watch(timersProvider)));
#endif
});

const Provider<PrinterFactory> printerFactoryProvider([](Ref ref) -> PrinterFactory {
    // The ports are copied into the closure as shared pointers, so a factory still held elsewhere
    // keeps its own ports alive after this provider is rebuilt with others.
    return [ports = PrinterPorts{ref.watch(timersProvider), ref.watch(printSpoolerProvider),
                                 ref.watch(methodChannelsProvider),
                                 ref.watch(bluetoothPluginProvider)}](
               const HardwareSettings& settings) { return platformPrinter(settings, ports); };
});

const Provider<std::shared_ptr<const PrinterDiscovery>> printerDiscoveryProvider([](Ref ref) {
    // Read once and used twice, so the plugin source and the port wrapped round it share one link,
    // which is null on Windows.
    const auto bluetooth = ref.watch(bluetoothPluginProvider);
    return std::shared_ptr<const PrinterDiscovery>(std::make_shared<PlatformPrinterDiscovery>(
        PlatformPrinterDiscovery::Sources{ref.watch(printSpoolerProvider), bluetooth,
                                          std::make_shared<PluginBluetoothPort>(bluetooth),
                                          ref.watch(methodChannelsProvider)}));
});

const FutureProvider<PrintService> printServiceProvider([](Ref ref) -> QCoro::Task<PrintService> {
    // Copied to a local before the wait, because watch returns a reference into another element,
    // whose value may be replaced while this coroutine is suspended.
    PrinterFactory printerFor = ref.watch(printerFactoryProvider);
    // The dependency is registered before the wait. Settings that go from loading to data resume
    // this computation; a later change runs it again from the start.
    HardwareSettings settings = co_await ref.future(hardwareSettingsProvider);
    co_return PrintService(std::move(settings), std::move(printerFor), rasterizeReceipt);
});

const Provider<std::shared_ptr<PrintRoad>>
    printRoadProvider([](Ref ref) -> std::shared_ptr<PrintRoad> {
        return std::make_shared<ServicePrintRoad>(ref.container());
    });

QCoro::Task<AfterSalePrinting> afterSalePrinting(Providers& providers)
{
    const HardwareSettings settings = co_await settledValue(providers, hardwareSettingsProvider);
    // The argument's type selects the overload for settings, so this is no recursion.
    co_return afterSalePrinting(settings);
}

} // namespace pos::app
