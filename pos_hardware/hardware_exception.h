// The one failure of every hardware operation.
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pos::hw {

// Why a hardware operation failed; screens choose their sentence by it.
enum class HardwareFailure { unsupported, permissionDenied, offline, notConnected, paperOut };

std::string_view failureName(HardwareFailure failure);
std::string toString(HardwareFailure failure); // "HardwareFailure.paperOut"

// what() is "HardwareException(offline: message)", or "HardwareException(offline)" without
// a message.
class HardwareException : public std::exception {
public:
    explicit HardwareException(HardwareFailure failure,
                               std::optional<QString> message = std::nullopt);

    HardwareFailure failure() const { return m_failure; }
    // English detail for the log, such as "No printer is set up".
    const std::optional<QString>& message() const { return m_message; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    HardwareFailure m_failure;
    std::optional<QString> m_message;
    std::string m_text;
};

} // namespace pos::hw
