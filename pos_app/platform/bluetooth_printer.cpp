// Printing through the process's Bluetooth connection.
#include "pos_app/platform/bluetooth_printer.h"

#include "pos_hardware/hardware_exception.h"

#include <utility>

namespace pos::app {

using hw::HardwareException;
using hw::HardwareFailure;

// Asks for the permission first, so a program without it gets permissionDenied even when Bluetooth
// is also off. Returning normally means both checks passed.
QCoro::Task<> requireBluetooth(BluetoothPlugin& plugin)
{
    const bool permitted = co_await plugin.permitted();
    if (!permitted)
        throw HardwareException(HardwareFailure::permissionDenied, QStringLiteral("Bluetooth"));
    const bool on = co_await plugin.isOn();
    if (!on)
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("Bluetooth is switched off"));
}

BluetoothPrinter::BluetoothPrinter(QString address, std::shared_ptr<BluetoothPlugin> plugin)
    : m_address(std::move(address)), m_plugin(std::move(plugin))
{
}

QCoro::Task<> BluetoothPrinter::connect()
{
    co_await requireBluetooth(*m_plugin);
    // Reuses a live connection to this address, and ends one to another printer before opening its
    // own.
    const bool connected = co_await m_plugin->connectTo(m_address);
    if (!connected)
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("No connection to ") + m_address);
}

QCoro::Task<hw::PrinterStatus> BluetoothPrinter::status()
{
    // co_await binds tighter than the conditional operator, so the awaited answer picks the
    // status.
    co_return co_await m_plugin->isConnectedTo(m_address) ? hw::PrinterStatus::unknown
                                                          : hw::PrinterStatus::offline;
}

QCoro::Task<> BluetoothPrinter::printDocument(hw::EncodedDocument document)
{
    // Asked separately although write checks too: a missing connection is reported as
    // notConnected, while a link lost after this check makes write return false and is reported as
    // offline.
    const bool connected = co_await m_plugin->isConnectedTo(m_address);
    if (!connected)
        throw HardwareException(HardwareFailure::notConnected);
    const bool written = co_await m_plugin->write(m_address, document.bytes());
    if (!written)
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("Writing to ") + m_address +
                                    QStringLiteral(" failed"));
}

QCoro::Task<> BluetoothPrinter::disconnect()
{
    // Skips requireBluetooth, so switched-off Bluetooth or a missing permission raises no
    // exception from that check here.
    co_await m_plugin->disconnectFrom(m_address);
}

} // namespace pos::app
