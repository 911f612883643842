// Printers and the print service made from the stored hardware settings.
#include "pos_app/state/print_state.h"

#include "pos_app/platform/network_printer.h"
#include "pos_app/platform/windows_printer.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_services.h"

#include <nlohmann/json.hpp>

#ifdef Q_OS_WIN
#include "pos_app/platform/windows/winspool_print_spooler.h"
#else
#include "pos_app/platform/linux/cups_print_spooler.h"
#endif

#include <chrono>

namespace pos::app {

using namespace std::chrono_literals;

std::unique_ptr<hw::ReceiptPrinter> platformPrinter(const HardwareSettings& settings,
                                                    std::shared_ptr<Timers> timers,
                                                    std::shared_ptr<PrintSpooler> spooler)
{
    switch (settings.connection) {
    case PrinterConnection::windows:
        return std::make_unique<WindowsPrinter>(QString::fromStdString(settings.printerName),
                                                std::move(spooler));
    case PrinterConnection::network:
        return std::make_unique<NetworkPrinter>(QString::fromStdString(settings.host),
                                                settings.port, 4s, 1500ms, std::move(timers));
    case PrinterConnection::none:
    case PrinterConnection::bluetooth:
    case PrinterConnection::usb:
        break;
    }
    return nullptr;
}

const Provider<std::shared_ptr<PrintSpooler>> printSpoolerProvider([](Ref) {
#ifdef Q_OS_WIN
    return std::shared_ptr<PrintSpooler>(std::make_shared<WinspoolPrintSpooler>());
#else
    return std::shared_ptr<PrintSpooler>(std::make_shared<CupsPrintSpooler>());
#endif
});

const Provider<PrinterFactory> printerFactoryProvider([](Ref ref) -> PrinterFactory {
    return [timers = ref.watch(timersProvider),
            spooler = ref.watch(printSpoolerProvider)](const HardwareSettings& settings) {
        return platformPrinter(settings, timers, spooler);
    };
});

const FutureProvider<PrintService> printServiceProvider([](Ref ref) -> QCoro::Task<PrintService> {
    PrinterFactory printerFor = ref.watch(printerFactoryProvider);
    HardwareSettings settings = co_await ref.future(hardwareSettingsProvider);
    co_return PrintService(std::move(settings), std::move(printerFor), rasterizeReceipt);
});

} // namespace pos::app
