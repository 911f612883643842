// What the printer settings page does with the printers, on the app-wide services: the
// connections this device offers, the search, and the check, test page and drawer actions on the
// stored settings. The rules themselves are the printing area's (pos_app/printing/printer_setup.h).
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/printing/printer_discovery.h"
#include "pos_app/printing/printer_setup.h"
#include "pos_app/state/providers.h"
#include "pos_hardware/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

class AppLocalizations;

// The offered connections with the process's Bluetooth link.
std::vector<PrinterConnection> offeredPrinterConnections(Providers& providers);

// The printers of that connection; HardwareExceptions from the search pass on.
QCoro::Task<std::vector<FoundPrinter>> findPrinters(Providers& providers,
                                                    PrinterConnection connection);

// printerStatus of a new printer for the settings.
QCoro::Task<hw::PrinterStatus> checkPrinter(Providers& providers, HardwareSettings settings);

// The test page of the stored settings, in the catalogue `l`, without a drawer kick.
QCoro::Task<> printTestPage(Providers& providers, AppLocalizations l);

// Opens the drawer for the signed-in member who holds "shifts.manage"; false, sending nothing,
// for anyone else or nobody.
QCoro::Task<bool> openDrawerAsManager(Providers& providers);

} // namespace pos::app
