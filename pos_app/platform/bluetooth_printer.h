// A receipt printer paired over Bluetooth, addressed by its MAC address.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"
#include "pos_hardware/receipt_printer.h"

#include <QString>

#include <memory>

namespace pos::app {

// The serial link never reports the paper state: a connected printer is unknown, never ready.
class BluetoothPrinter : public hw::ReceiptPrinter {
public:
    BluetoothPrinter(QString address, std::shared_ptr<BluetoothPlugin> plugin);

    const QString& address() const { return m_address; }

    // PermissionDenied "Bluetooth" or offline "Bluetooth is switched off" before anything is
    // tried; offline "No connection to <address>" when the printer does not answer.
    QCoro::Task<> connect() override;
    QCoro::Task<hw::PrinterStatus> status() override;
    // Offline "Writing to <address> failed" when the bytes do not go out.
    QCoro::Task<> printDocument(hw::EncodedDocument document) override;
    // Leaves a connection to another printer alone.
    QCoro::Task<> disconnect() override;

private:
    QString m_address;
    std::shared_ptr<BluetoothPlugin> m_plugin;
};

// The checks before Bluetooth is used at all, shared with the search for paired printers.
QCoro::Task<> requireBluetooth(BluetoothPlugin& plugin);

} // namespace pos::app
