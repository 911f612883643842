// The printer factory and the print service as app-wide state, made from the hardware settings.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/state/providers.h"
#include "pos_app/platform/print_spooler.h"
#include "pos_app/platform/timers.h"

#include <memory>

namespace pos::app {

// A new printer object for the settings' connection on every call; nothing for `none`. Never
// fails: a printer that cannot be reached fails when it is used.
std::unique_ptr<hw::ReceiptPrinter> platformPrinter(const HardwareSettings& settings,
                                                    std::shared_ptr<Timers> timers,
                                                    std::shared_ptr<PrintSpooler> spooler);

// The system's print queues: the one place that chooses the spooler of the platform.
extern const Provider<std::shared_ptr<PrintSpooler>> printSpoolerProvider;
// platformPrinter on the timers and the spooler of the state layer.
extern const Provider<PrinterFactory> printerFactoryProvider;
// A new service for every change of the settings or the factory; a failed read of the settings
// is its failure.
extern const FutureProvider<PrintService> printServiceProvider;

} // namespace pos::app
