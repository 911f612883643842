// A Bluetooth link in memory: its checks, paired devices and one connection as the test sets
// them, and every call it is asked recorded by name.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"

#include <QString>
#include <QStringList>

namespace pos::test {

// Two printers' addresses for the fake to pair.
inline const QString printerA = QStringLiteral("00:11:22:33:44:AA");
inline const QString printerB = QStringLiteral("00:11:22:33:44:BB");

class FakeBluetoothPlugin : public app::BluetoothPlugin {
public:
    bool allowed = true;
    bool on = true;
    bool adapter = true;
    bool connectAnswers = true;
    bool writeAnswers = true;
    std::vector<app::BluetoothDeviceInfo> paired;

    // The device the plug-in's one connection goes to; empty when it holds none.
    QString connectedTo;
    QByteArray written;
    QStringList calls; // "permitted", "on", "connect AA:..", "write 12", "disconnect", ...

    QCoro::Task<bool> permitted() override
    {
        calls.append(QStringLiteral("permitted"));
        co_return allowed;
    }
    QCoro::Task<bool> isOn() override
    {
        calls.append(QStringLiteral("on"));
        co_return on;
    }
    bool hasAdapter() override { return adapter; }
    QCoro::Task<std::vector<app::BluetoothDeviceInfo>> pairedDevices() override
    {
        calls.append(QStringLiteral("paired"));
        co_return paired;
    }

protected:
    QCoro::Task<bool> holdsConnection() override { co_return !connectedTo.isEmpty(); }
    QCoro::Task<bool> openConnection(QString address) override
    {
        calls.append(QStringLiteral("connect ") + address);
        if (connectAnswers)
            connectedTo = address;
        co_return connectAnswers;
    }
    QCoro::Task<bool> writeBytes(QByteArray bytes) override
    {
        calls.append(QStringLiteral("write %1").arg(bytes.size()));
        if (writeAnswers)
            written += bytes;
        co_return writeAnswers;
    }
    QCoro::Task<> closeConnection() override
    {
        calls.append(QStringLiteral("disconnect"));
        connectedTo.clear();
        co_return;
    }
};

} // namespace pos::test
