// The printers this device can find: the system's print queues, paired Bluetooth printers and
// the USB printers of the USB printer channel.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"
#include "pos_app/platform/bluetooth_port.h"
#include "pos_app/platform/method_channel.h"
#include "pos_app/platform/print_spooler.h"
#include "pos_app/printing/printer_discovery.h"

#include <memory>

namespace pos::app {

class PlatformPrinterDiscovery : public PrinterDiscovery {
public:
    struct Sources {
        std::shared_ptr<PrintSpooler> spooler;
        std::shared_ptr<BluetoothPlugin> bluetooth;
        std::shared_ptr<const BluetoothPort> bluetoothPort;
        std::shared_ptr<MethodChannels> channels;
    };

    explicit PlatformPrinterDiscovery(Sources sources) : m_sources(std::move(sources)) {}

    // `none` and `network` find nothing and touch no device (a network printer is typed in).
    // Print queues are listed off the UI thread, as the spooler waits. The USB channel's own
    // failures reach the caller unchanged.
    QCoro::Task<std::vector<FoundPrinter>> find(PrinterConnection connection) const override;

private:
    QCoro::Task<std::vector<FoundPrinter>> queues() const;
    QCoro::Task<std::vector<FoundPrinter>> bluetoothPrinters() const;
    QCoro::Task<std::vector<FoundPrinter>> usbPrinters() const;

    Sources m_sources;
};

} // namespace pos::app
