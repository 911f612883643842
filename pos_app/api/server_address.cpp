// Checking a server address (HTTPS, or plain HTTP to this computer only) and its API root.
#include "pos_app/api/server_address.h"

#include <QHostAddress>

namespace pos::app {
namespace {

std::string describe(const std::string& argument, const QUrl& address)
{
    return "Invalid argument (" + argument + "): " + ServerAddressError::rule + ": " +
        address.toDisplayString().toStdString();
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

} // namespace

// The refused address is shown and logged: a user name or password in it (a token may stand
// as the user name) is dropped before anything can read it.
ServerAddressError::ServerAddressError(std::string argument, const QUrl& address)
    : std::invalid_argument(describe(argument, address.adjusted(QUrl::RemoveUserInfo))),
      m_argument(std::move(argument)), m_address(address.adjusted(QUrl::RemoveUserInfo))
{
}

bool isAcceptableServerAddress(const QUrl& address)
{
    if (!address.isValid() || address.isRelative() || address.hasFragment() ||
        address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(address.host());
}

void requireServerAddress(const QUrl& address, const std::string& argument)
{
    if (!isAcceptableServerAddress(address))
        throw ServerAddressError(argument, address);
}

QUrl apiRootOf(const QUrl& serverAddress)
{
    requireServerAddress(serverAddress, "baseUrl");
    QUrl root = serverAddress;
    QString path = root.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    root.setPath(path + QLatin1String("api/v1/"), QUrl::StrictMode);
    root.setQuery(QString());
    return root;
}

} // namespace pos::app
