// The shared Bluetooth connection, kept per address.
#include "pos_app/platform/bluetooth_plugin.h"

#include <utility>

namespace pos::app {

QCoro::Task<bool> BluetoothPlugin::isConnectedTo(QString address)
{
    // An empty m_address never matches, not even an empty argument, and the plug-in is asked only
    // once the addresses agree.
    co_return !m_address.isEmpty() && m_address == address && co_await holdsConnection();
}

QCoro::Task<bool> BluetoothPlugin::connectTo(QString address)
{
    const bool alreadyConnected = co_await isConnectedTo(address);
    if (alreadyConnected)
        co_return true;
    const bool holdsAnother = co_await holdsConnection();
    if (holdsAnother)
        co_await closeConnection();
    // Forgotten before the attempt, so a failed opening leaves no address behind and isConnectedTo
    // answers false afterwards.
    m_address.clear();
    const bool opened = co_await openConnection(address);
    if (!opened)
        co_return false;
    m_address = std::move(address);
    co_return true;
}

QCoro::Task<bool> BluetoothPlugin::write(QString address, QByteArray bytes)
{
    const bool connected = co_await isConnectedTo(std::move(address));
    if (!connected)
        co_return false;
    co_return co_await writeBytes(std::move(bytes));
}

QCoro::Task<> BluetoothPlugin::disconnectFrom(QString address)
{
    if (m_address.isEmpty() || m_address != address)
        co_return;
    // Cleared before the close can suspend, so isConnectedTo and write already answer false while
    // the link is going down.
    m_address.clear();
    co_await closeConnection();
}

} // namespace pos::app
