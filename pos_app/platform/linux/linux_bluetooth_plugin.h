// The Bluetooth serial link on Linux: the adapter through Qt, paired devices from the Bluetooth
// daemon, and one RFCOMM socket to a printer's serial port service.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"
#include "pos_app/platform/timers.h"

#include <chrono>
#include <memory>

class QBluetoothSocket;
class QDBusConnection;

namespace pos::app {

// Linux has no per-program Bluetooth permission: the permission check always passes.
class LinuxBluetoothPlugin : public BluetoothPlugin {
public:
    static constexpr std::chrono::seconds connectTimeout{10};
    static constexpr std::chrono::seconds writeTimeout{10};

    // The daemon is asked on `bus`.
    LinuxBluetoothPlugin(const QDBusConnection& bus, std::shared_ptr<Timers> timers);
    // Asking the daemon on the system bus, where it lives.
    static std::shared_ptr<LinuxBluetoothPlugin> onSystemBus(std::shared_ptr<Timers> timers);
    ~LinuxBluetoothPlugin() override;
    LinuxBluetoothPlugin(const LinuxBluetoothPlugin&) = delete;
    LinuxBluetoothPlugin& operator=(const LinuxBluetoothPlugin&) = delete;

    QCoro::Task<bool> permitted() override;
    // An adapter exists and is powered.
    QCoro::Task<bool> isOn() override;
    bool hasAdapter() override;
    QCoro::Task<std::vector<BluetoothDeviceInfo>> pairedDevices() override;

protected:
    QCoro::Task<bool> holdsConnection() override;
    QCoro::Task<bool> openConnection(QString address) override;
    QCoro::Task<bool> writeBytes(QByteArray bytes) override;
    QCoro::Task<> closeConnection() override;

private:
    std::unique_ptr<QDBusConnection> m_bus;
    std::shared_ptr<Timers> m_timers;
    QBluetoothSocket* m_socket = nullptr; // owned; deleted later, it may be inside its signal
};

} // namespace pos::app
