// Half-closing a connection and reading its state, with the system's socket calls.
#include "pos_app/platform/socket_ending.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace pos::app {

bool endSending(qintptr descriptor)
{
#ifdef Q_OS_WIN
    return ::shutdown(static_cast<SOCKET>(descriptor), SD_SEND) == 0;
#else
    return ::shutdown(static_cast<int>(descriptor), SHUT_WR) == 0;
#endif
}

bool farEndHasEnded(qintptr descriptor)
{
#ifdef Q_OS_WIN
    // The end of the stream waits behind no data here: the printer's answers are read as they
    // come.
    char byte = 0;
    return ::recv(static_cast<SOCKET>(descriptor), &byte, 1, MSG_PEEK) == 0;
#else
    // The connection's state tells even when unread bytes come before the far end's end.
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return true;
    return info.tcpi_state != TCP_ESTABLISHED;
#endif
}

} // namespace pos::app
