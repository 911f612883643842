// The process's Bluetooth serial link to thermal printers: the permission and power checks, the
// paired devices, and the one printer connection the whole process shares.
#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

struct BluetoothDeviceInfo {
    QString name;
    QString address; // the MAC address

    friend bool operator==(const BluetoothDeviceInfo&, const BluetoothDeviceInfo&) = default;
};

// One per process. The connection remembers the address it goes to, so a printer only ever
// reuses, writes to or ends a connection to its own address: another printer's leftover
// connection would otherwise print its receipt on the wrong printer.
class BluetoothPlugin {
public:
    virtual ~BluetoothPlugin() = default;

    // Whether this program may use Bluetooth at all.
    virtual QCoro::Task<bool> permitted() = 0;
    // Whether Bluetooth is switched on.
    virtual QCoro::Task<bool> isOn() = 0;
    // Whether the device has a Bluetooth adapter, switched on or not.
    virtual bool hasAdapter() = 0;
    // In the system's order.
    virtual QCoro::Task<std::vector<BluetoothDeviceInfo>> pairedDevices() = 0;

    QCoro::Task<bool> isConnectedTo(QString address);
    // Keeps a connection to this address; a connection to another one is ended first.
    QCoro::Task<bool> connectTo(QString address);
    // False, sending nothing, unless connected to this address.
    QCoro::Task<bool> write(QString address, QByteArray bytes);
    // Ends the connection only when it goes to this address.
    QCoro::Task<> disconnectFrom(QString address);

protected:
    // The plug-in's single connection, which knows nothing of addresses.
    virtual QCoro::Task<bool> holdsConnection() = 0;
    virtual QCoro::Task<bool> openConnection(QString address) = 0;
    virtual QCoro::Task<bool> writeBytes(QByteArray bytes) = 0;
    virtual QCoro::Task<> closeConnection() = 0;

private:
    QString m_address; // of the connection opened last
};

} // namespace pos::app
