// A failed printer's sentence, by the kind of failure.
#include "pos_app/printing/printer_failure_message.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_hardware/hardware_exception.h"

namespace pos::app {

// Turns a caught print or drawer failure into the cashier's sentence: printerFailureMessage finds
// the exception's type and passes printer failures on to hardwareMessage, which goes by their
// kind.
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
    // Reached only by a value outside the listed kinds; with no default above, compilers can warn
    // when a new kind lacks its case.
    return l.printerOffline();
}

std::optional<QString> printerFailureMessage(const AppLocalizations& l, std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered first; rethrowing
    // is how the stored type becomes visible to the handlers.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const hw::HardwareException& failure) {
        return hardwareMessage(l, failure);
    } catch (const ReceiptTooLong&) {
        return l.printerTooLong();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace pos::app
