// Names of the hardware failures and the exception's text form.
#include "pos_hardware/hardware_exception.h"

#include "pos_hardware/enum_text.h"

#include <array>

namespace pos::hw {

// Turns a failure into its name and builds the exception's text from it. The names stand in enum
// order, so a new failure needs its name at the same position; at() throws for a value beyond
// them.
std::string_view failureName(HardwareFailure failure)
{
    static constexpr std::array<std::string_view, 5> names{"unsupported", "permissionDenied",
                                                           "offline", "notConnected", "paperOut"};
    return names.at(static_cast<std::size_t>(failure));
}

std::string toString(HardwareFailure failure)
{
    return enumText("HardwareFailure", failureName(failure));
}

HardwareException::HardwareException(HardwareFailure failure, std::optional<QString> message)
    : m_failure(failure), m_message(std::move(message))
{
    // Composed once here so that what() can stay noexcept and return a pointer that lives as long
    // as the exception.
    m_text = "HardwareException(" + std::string(failureName(failure));
    // Tests for presence, not content: an empty message still adds the colon.
    if (m_message)
        m_text += ": " + m_message->toStdString();
    m_text += ")";
}

} // namespace pos::hw
