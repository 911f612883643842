// The printer factory, the print service and the till's print road as app-wide state, made from
// the hardware settings. The screens take the road's requests and the printer's failure sentences
// (pos_app/printing) from here.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/platform/bluetooth_plugin.h"
#include "pos_app/platform/method_channel.h"
#include "pos_app/platform/print_spooler.h"
#include "pos_app/platform/timers.h"
#include "pos_app/printing/print_road.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/printer_discovery.h"
#include "pos_app/printing/printer_failure_message.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace pos::app {

// What the printers of every connection are reached through.
struct PrinterPorts {
    std::shared_ptr<Timers> timers;
    std::shared_ptr<PrintSpooler> spooler;
    std::shared_ptr<MethodChannels> channels;   // the USB printer channel's
    std::shared_ptr<BluetoothPlugin> bluetooth; // none where the platform has no Bluetooth link
};

// A new printer object for the settings' connection on every call; nothing for `none` (and for
// `bluetooth` without a Bluetooth link). Never fails: a printer that cannot be reached fails
// when it is used.
std::unique_ptr<hw::ReceiptPrinter> platformPrinter(const HardwareSettings& settings,
                                                    const PrinterPorts& ports);

// The system's print queues: the one place that chooses the spooler of the platform.
extern const Provider<std::shared_ptr<PrintSpooler>> printSpoolerProvider;
// The process's one Bluetooth link to printers.
extern const Provider<std::shared_ptr<BluetoothPlugin>> bluetoothPluginProvider;
// platformPrinter on the timers, spooler, channels and Bluetooth link of the state layer.
extern const Provider<PrinterFactory> printerFactoryProvider;
// The search for printers, over the same spooler, channels and Bluetooth link.
extern const Provider<std::shared_ptr<const PrinterDiscovery>> printerDiscoveryProvider;
// A new service for every change of the settings or the factory; a failed read of the settings
// is its failure.
extern const FutureProvider<PrintService> printServiceProvider;
// The road the screens print through: the print service of the settings as they are at each
// print.
extern const Provider<std::shared_ptr<PrintRoad>> printRoadProvider;

// The stored settings' choice of what the till does after a sale; a failed read of the settings
// is thrown.
QCoro::Task<AfterSalePrinting> afterSalePrinting(Providers& providers);

} // namespace pos::app
