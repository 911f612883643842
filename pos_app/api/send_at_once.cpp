// Turning Nagle's algorithm off on the HTTP client's connections.
#include "pos_app/api/send_at_once.h"

#include <QNetworkReply>

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#ifdef __linux__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace pos::app {
namespace {

#ifdef __linux__
bool isTcpStream(int socket)
{
    int type = 0;
    int protocol = 0;
    socklen_t typeLength = sizeof type;
    socklen_t protocolLength = sizeof protocol;
    return ::getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
        type == SOCK_STREAM &&
        ::getsockopt(socket, SOL_SOCKET, SO_PROTOCOL, &protocol, &protocolLength) == 0 &&
        protocol == IPPROTO_TCP;
}

// The peer's port; none for a descriptor that is no connected IP socket.
std::optional<quint16> peerPort(int socket)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return std::nullopt;
    if (peer.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    if (peer.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
    return std::nullopt;
}
#endif

void sendAtOnceTo(quint16 port)
{
#ifdef __linux__
    const int on = 1;
    for (const int socket : tcpConnectionsTo(port))
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
#else
    (void)port;
#endif
}

} // namespace

std::vector<int> tcpConnectionsTo(quint16 port)
{
    std::vector<int> found;
#ifdef __linux__
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", unreadable)) {
        const std::string name = entry.path().filename().string();
        int socket = -1;
        if (std::from_chars(name.data(), name.data() + name.size(), socket).ec != std::errc())
            continue;
        if (peerPort(socket) == port && isTcpStream(socket))
            found.push_back(socket);
    }
#else
    (void)port;
#endif
    return found;
}

void sendAtOnce(QNetworkReply* reply)
{
    const QUrl url = reply->url();
    const auto port =
        static_cast<quint16>(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    const auto turnOff = [port] { sendAtOnceTo(port); };
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, turnOff);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, turnOff);
}

} // namespace pos::app
