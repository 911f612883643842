// Finding printers by connection kind.
#include "pos_app/printing/platform_printer_discovery.h"

#include "pos_app/platform/bluetooth_printer.h"
#include "pos_app/platform/usb_printer.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_hardware/hardware_exception.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace pos::app {
namespace {

QStringList installedQueues(const std::shared_ptr<PrintSpooler>& spooler)
{
    return WindowsPrinter::installed(*spooler);
}

} // namespace

QCoro::Task<std::vector<FoundPrinter>>
PlatformPrinterDiscovery::find(PrinterConnection connection) const
{
    switch (connection) {
    case PrinterConnection::windows:
        co_return co_await queues();
    case PrinterConnection::bluetooth:
        co_return co_await bluetoothPrinters();
    case PrinterConnection::usb:
        co_return co_await usbPrinters();
    case PrinterConnection::none:
    case PrinterConnection::network:
        break;
    }
    co_return std::vector<FoundPrinter>{};
}

QCoro::Task<std::vector<FoundPrinter>> PlatformPrinterDiscovery::queues() const
{
    QFuture<QStringList> listing = QtConcurrent::run(installedQueues, m_sources.spooler);
    const QStringList names = co_await listing;
    std::vector<FoundPrinter> found;
    for (const QString& name : names)
        found.push_back({name, name});
    co_return found;
}

QCoro::Task<std::vector<FoundPrinter>> PlatformPrinterDiscovery::bluetoothPrinters() const
{
    if (!m_sources.bluetooth)
        throw hw::HardwareException(hw::HardwareFailure::unsupported, QStringLiteral("Bluetooth"));
    co_await requireBluetooth(*m_sources.bluetooth);
    std::vector<FoundPrinter> found;
    const std::vector<BluetoothDeviceInfo> devices = co_await m_sources.bluetoothPort->devices();
    for (const BluetoothDeviceInfo& device : devices)
        found.push_back({device.name, device.address});
    co_return found;
}

QCoro::Task<std::vector<FoundPrinter>> PlatformPrinterDiscovery::usbPrinters() const
{
    std::vector<FoundPrinter> found;
    const std::vector<UsbDeviceInfo> devices = co_await UsbPrinter::devices(*m_sources.channels);
    for (const UsbDeviceInfo& device : devices)
        found.push_back({device.name, device.id});
    co_return found;
}

} // namespace pos::app
