// What the printer settings page does with the printers: the connections this device offers,
// the search, and the check, test page and drawer actions on the stored settings.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/printing/printer_discovery.h"
#include "pos_app/state/providers.h"
#include "pos_hardware/receipt_printer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

class AppLocalizations;

// The connections this device can print through, in the order they are offered. USB needs the
// native side of its channel and Bluetooth an adapter; the Windows build has neither.
std::vector<PrinterConnection> offeredPrinterConnections(Providers& providers);

// The settings as they are stored from the page: the host trimmed; the port the trimmed text
// when it is ASCII digits whose value lies in 1..65535, else 9100.
HardwareSettings storedPrinterSettings(const HardwareSettings& working, const QString& host,
                                       const QString& port);

// The printers of that connection; HardwareExceptions from the search pass on.
QCoro::Task<std::vector<FoundPrinter>> findPrinters(Providers& providers,
                                                    PrinterConnection connection);

// Connects, reads the status and disconnects again (also after a failed status read), waiting
// its turn in the printer queue. Unsupported without a printer.
QCoro::Task<hw::PrinterStatus> checkPrinter(Providers& providers, HardwareSettings settings);

// The test page of the stored settings, in the catalogue `l`, without a drawer kick.
QCoro::Task<> printTestPage(Providers& providers, AppLocalizations l);

// Opens the drawer for the signed-in member who holds "shifts.manage"; false, sending nothing,
// for anyone else or nobody.
QCoro::Task<bool> openDrawerAsManager(Providers& providers);

} // namespace pos::app
