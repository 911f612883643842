// The shared Bluetooth connection, kept per address.
#include "pos_app/platform/bluetooth_plugin.h"

#include <utility>

namespace pos::app {

QCoro::Task<bool> BluetoothPlugin::isConnectedTo(QString address)
{
    co_return !m_address.isEmpty() && m_address == address && co_await holdsConnection();
}

QCoro::Task<bool> BluetoothPlugin::connectTo(QString address)
{
    if (co_await isConnectedTo(address))
        co_return true;
    if (co_await holdsConnection())
        co_await closeConnection();
    m_address.clear();
    if (!co_await openConnection(address))
        co_return false;
    m_address = std::move(address);
    co_return true;
}

QCoro::Task<bool> BluetoothPlugin::write(QString address, QByteArray bytes)
{
    if (!co_await isConnectedTo(std::move(address)))
        co_return false;
    co_return co_await writeBytes(std::move(bytes));
}

QCoro::Task<> BluetoothPlugin::disconnectFrom(QString address)
{
    if (m_address.isEmpty() || m_address != address)
        co_return;
    m_address.clear();
    co_await closeConnection();
}

} // namespace pos::app
