// Making the HTTP client's connections send each write at once.
#pragma once

#include <QtGlobal>

#include <vector>

class QNetworkReply;

namespace pos::app {

// Qt's HTTP connections keep Nagle's algorithm on and give no way to reach their sockets, so
// the last piece of a large request waits for the server's delayed acknowledgement (some
// 40 ms a request). Turns it off (TCP_NODELAY) on this process's TCP connections to the
// reply's port when the reply starts connecting and once its request is written: a new
// connection is found connected by then, a kept-alive one was set by an earlier request, and
// turning it off sends a held-back piece at once.
void sendAtOnce(QNetworkReply* reply);

// This process's connected TCP sockets whose peer listens on `port`. Linux only; none elsewhere.
std::vector<int> tcpConnectionsTo(quint16 port);

} // namespace pos::app
