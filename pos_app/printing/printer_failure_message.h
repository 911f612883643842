// The cashier's sentences for a print or a drawer that failed.
#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace pos::hw {
class HardwareException;
}

namespace pos::app {

class AppLocalizations;

// The sentence for a failed printer, by its kind of failure alone: the exception's own message
// is for the log.
QString hardwareMessage(const AppLocalizations& l, const hw::HardwareException& failure);
// The sentence for a failed printer or drawer, or for a document longer than the paper: none
// when the failure is neither.
std::optional<QString> printerFailureMessage(const AppLocalizations& l, std::exception_ptr error);

} // namespace pos::app
