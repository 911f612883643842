// One RFCOMM connection to a Bluetooth printer, with time limits on the timer seam.
#include "pos_app/platform/linux/linux_bluetooth_plugin.h"

#ifndef Q_OS_WIN

#include "pos_app/platform/first_outcome.h"
#include "pos_app/platform/linux/bluez_paired_devices.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QDBusConnection>

#include <utility>

namespace pos::app {

// Runs one RFCOMM socket from coroutines: socket signals and a timer all report into a
// FirstOutcome, and the coroutine goes on with whichever comes first. Opening drops the earlier
// socket, then lets the connected signal race an error and the time limit. Writing does the same
// with an emptied send buffer as its success. When either fails, closeConnection runs, so the next
// write finds no connection and has to be preceded by a new opening. The methods share m_socket,
// which is null while nothing is open.
LinuxBluetoothPlugin::LinuxBluetoothPlugin(const QDBusConnection& bus,
                                           std::shared_ptr<Timers> timers)
    : m_bus(std::make_unique<QDBusConnection>(bus)), m_timers(std::move(timers))
{
}

std::shared_ptr<LinuxBluetoothPlugin>
LinuxBluetoothPlugin::onSystemBus(std::shared_ptr<Timers> timers)
{
    return std::make_shared<LinuxBluetoothPlugin>(QDBusConnection::systemBus(), std::move(timers));
}

LinuxBluetoothPlugin::~LinuxBluetoothPlugin()
{
    delete m_socket;
}

QCoro::Task<bool> LinuxBluetoothPlugin::permitted()
{
    co_return true;
}

QCoro::Task<bool> LinuxBluetoothPlugin::isOn()
{
    if (!hasAdapter())
        co_return false;
    const QBluetoothLocalDevice adapter;
    co_return adapter.isValid() && adapter.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

bool LinuxBluetoothPlugin::hasAdapter()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

QCoro::Task<std::vector<BluetoothDeviceInfo>> LinuxBluetoothPlugin::pairedDevices()
{
    co_return co_await bluezPairedDevices(*m_bus);
}

QCoro::Task<bool> LinuxBluetoothPlugin::holdsConnection()
{
    co_return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

QCoro::Task<bool> LinuxBluetoothPlugin::openConnection(QString address)
{
    // This comes before the address is checked, so an unreadable address also ends the earlier
    // connection.
    co_await closeConnection();
    const QBluetoothAddress target(address);
    if (target.isNull())
        co_return false;
    m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol);
    auto opened = FirstOutcome<bool>::make();
    // The handlers and the timer are set up before connectToService, so an outcome reported during
    // that call is kept and the co_await below finds it without suspending.
    QObject::connect(m_socket, &QBluetoothSocket::connected, m_socket,
                     [opened] { opened->report(true); });
    QObject::connect(m_socket, &QBluetoothSocket::errorOccurred, m_socket,
                     [opened] { opened->report(false); });
    const auto timer = m_timers->oneShot(connectTimeout, [opened] { opened->report(false); });
    m_socket->connectToService(target,
                               QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    const bool connected = co_await *opened;
    if (!connected)
        co_await closeConnection();
    co_return connected;
}

QCoro::Task<bool> LinuxBluetoothPlugin::writeBytes(QByteArray bytes)
{
    const bool connected = co_await holdsConnection();
    if (!connected)
        co_return false;
    QBluetoothSocket* socket = m_socket;
    auto written = FirstOutcome<bool>::make();
    // bytesWritten can fire several times for one write. If 3000 bytes leave in steps of 1000,
    // bytesToWrite() is 2000, then 1000, then 0, and only the last step reports success.
    const auto report = [written, socket] {
        if (socket->bytesToWrite() == 0)
            written->report(true);
    };
    const QMetaObject::Connection progress =
        QObject::connect(socket, &QBluetoothSocket::bytesWritten, socket, report);
    const QMetaObject::Connection failure = QObject::connect(
        socket, &QBluetoothSocket::errorOccurred, socket, [written] { written->report(false); });
    const auto timer = m_timers->oneShot(writeTimeout, [written] { written->report(false); });
    // A socket that accepts only part of the bytes counts as failed, since the rest would never be
    // sent.
    if (socket->write(bytes) != bytes.size())
        written->report(false);
    const bool ok = co_await *written;
    // The socket outlives a successful write; handlers left on it would pile up with each further
    // write and keep old outcomes alive.
    QObject::disconnect(progress);
    QObject::disconnect(failure);
    if (!ok)
        co_await closeConnection();
    co_return ok;
}

QCoro::Task<> LinuxBluetoothPlugin::closeConnection()
{
    // The member is cleared first, so holdsConnection answers false from here on. The handlers
    // come off before abort(), so signals caused by the closing reach nobody.
    if (QBluetoothSocket* socket = std::exchange(m_socket, nullptr)) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
    co_return;
}

} // namespace pos::app

#endif
