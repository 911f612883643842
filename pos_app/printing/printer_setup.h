// What setting a printer up takes: the connections this device offers, the settings as the
// printer page stores them, the printer's status check and its test page.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_hardware/receipt_printer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace pos::app {

class BluetoothPlugin;
class PrintDocuments;
class PrintService;

// The connections this device can print through, in the order they are offered. USB needs the
// native side of its channel and Bluetooth an adapter (`bluetooth` may be none); the Windows
// build has neither.
std::vector<PrinterConnection> offeredPrinterConnections(BluetoothPlugin* bluetooth);

// The settings as they are stored from the page: the host trimmed; the port the trimmed text
// when it is ASCII digits whose value lies in 1..65535, else 9100.
HardwareSettings storedPrinterSettings(const HardwareSettings& working, const QString& host,
                                       const QString& port);

// Connects, reads the status and disconnects again (also after a failed status read), waiting
// its turn in the printer queue. Unsupported without a printer.
QCoro::Task<hw::PrinterStatus> printerStatus(std::unique_ptr<hw::ReceiptPrinter> printer);

// The test page of the service's settings, without a drawer kick.
QCoro::Task<> printTestPage(const PrintDocuments& documents, const PrintService& service);

} // namespace pos::app
