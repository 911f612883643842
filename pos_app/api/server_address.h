// Which server addresses the till will send its tokens to, and the API root made from one.
#pragma once

#include <QUrl>

#include <stdexcept>
#include <string>

namespace pos::app {

// A server address the till refuses: tokens and passwords travel to it, so it must be an
// absolute https address with a host; plain http is allowed only for this computer.
class ServerAddressError : public std::invalid_argument {
public:
    // Keeps the address without its user name and password.
    ServerAddressError(std::string argument, const QUrl& address);

    static constexpr const char* rule =
        "Must be an absolute https address (plain http only for this computer: localhost, "
        "127.0.0.0/8 or ::1)";

    const std::string& argument() const { return m_argument; }
    const QUrl& address() const { return m_address; }

private:
    std::string m_argument;
    QUrl m_address;
};

// Whether the till may talk to `address` (see ServerAddressError).
bool isAcceptableServerAddress(const QUrl& address);

// Throws ServerAddressError naming `argument` unless `address` is acceptable.
void requireServerAddress(const QUrl& address, const std::string& argument);

// The API root of a server address: its path with "/" appended when missing, then "api/v1/".
// Throws ServerAddressError for the argument "baseUrl" when the address is not acceptable.
QUrl apiRootOf(const QUrl& serverAddress);

} // namespace pos::app
