// Names and text forms of the printer status.
#include "pos_hardware/receipt_printer.h"

#include "pos_hardware/enum_text.h"
#include "pos_hardware/hardware_exception.h"

#include <array>

namespace pos::hw {

// Names the printer statuses and turns the two that rule out printing into exceptions. The name
// table follows the enum's order, so the two must change together.
std::string_view statusName(PrinterStatus status)
{
    static constexpr std::array<std::string_view, 4> names{"ready", "paperOut", "offline",
                                                           "unknown"};
    return names.at(static_cast<std::size_t>(status));
}

std::string toString(PrinterStatus status)
{
    return enumText("PrinterStatus", statusName(status));
}

void requirePrintable(PrinterStatus status)
{
    switch (status) {
    case PrinterStatus::paperOut:
        throw HardwareException(HardwareFailure::paperOut);
    case PrinterStatus::offline:
        throw HardwareException(HardwareFailure::offline);
    // An unknown status passes because the printer is connected and merely cannot tell; refusing
    // it would shut out every such printer.
    case PrinterStatus::ready:
    case PrinterStatus::unknown:
        break;
    }
}

} // namespace pos::hw
