// The no-printer port, the after-sale settings and the printer's failure sentences.
#include "pos_app/state/print_road.h"

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/service_print_road.h"
#include "pos_app/state/settled_value.h"
#include "pos_hardware/hardware_exception.h"

namespace pos::app {

// Fails with the kind that hardwareMessage words as "no printer", whatever the arguments.
QCoro::Task<DocumentPrint> NoPrinterRoad::print(PrintRequest, bool, QString)
{
    throw hw::HardwareException(hw::HardwareFailure::unsupported,
                                QStringLiteral("No printer is set up"));
    // Never reached, but it makes this function a coroutine: the exception then arrives at the
    // co_await and not at the call.
    co_return {};
}

QCoro::Task<bool> NoPrinterRoad::openDrawer()
{
    // Unlike print, a missing drawer is an answer and not a failure.
    co_return false;
}

const Provider<std::shared_ptr<PrintRoad>>
    printRoadProvider([](Ref ref) -> std::shared_ptr<PrintRoad> {
        // ServicePrintRoad is given whatever the settings say; NoPrinterRoad is not chosen here.
        return std::make_shared<ServicePrintRoad>(ref.container());
    });

AfterSalePrinting afterSalePrinting(const HardwareSettings& settings)
{
    // The connection overrules both switches: with none set, autoPrint and drawer come out false
    // even if stored as true.
    const bool printerSet = settings.connection != PrinterConnection::none;
    return {.autoPrint = printerSet && settings.autoPrint, .drawer = printerSet && settings.drawer};
}

QCoro::Task<AfterSalePrinting> afterSalePrinting(Providers& providers)
{
    const HardwareSettings settings = co_await settledValue(providers, hardwareSettingsProvider);
    co_return afterSalePrinting(settings);
}

QString hardwareMessage(const AppLocalizations& l, const hw::HardwareException& failure)
{
    switch (failure.failure()) {
    case hw::HardwareFailure::unsupported:
        return l.noPrinter();
    case hw::HardwareFailure::permissionDenied:
        return l.printerPermission();
    case hw::HardwareFailure::paperOut:
        return l.printerPaperOut();
    case hw::HardwareFailure::offline:
    case hw::HardwareFailure::notConnected:
        return l.printerOffline();
    }
    // Reached only by a value outside the cases above; a switch without a default lets the
    // compiler warn about a new kind.
    return l.printerOffline();
}

std::optional<QString> printerFailureMessage(const AppLocalizations& l, std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return std::nullopt;
    // An exception_ptr shows its type only when rethrown and caught.
    try {
        std::rethrow_exception(error);
    } catch (const hw::HardwareException& failure) {
        return hardwareMessage(l, failure);
    } catch (const ReceiptTooLong&) {
        return l.printerTooLong();
    } catch (...) {
        // No text means the failure is not one of the printer's, and the caller must word it.
        return std::nullopt;
    }
}

} // namespace pos::app
