// The loopback receipt printer: reads the ESC/POS stream command by command, so a status
// request is told apart from the same bytes inside a raster band.
#include "tests/support/fake_receipt_printer.h"

#include "tests/support/escpos_reader.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace pos::test {
namespace {

// Compared with a whole parsed item, while the cut below is matched by its first two bytes only,
// so a cut counts whatever mode byte follows.
const QByteArray statusRequest("\x10\x04\x04", 3);
const QByteArray cutPrefix("\x1D\x56", 2);

} // namespace

// Holds an index rather than a reference because m_connections is a vector and may move its
// elements as it grows. The peers themselves are allocated singly, so the pointers held by the
// socket callbacks stay valid.
struct FakeReceiptPrinter::Peer {
    QTcpSocket* socket;
    std::size_t index; // into m_connections
    // Offset in the connection's received bytes of the first item not yet handled.
    qsizetype parsed = 0;
    qsizetype allowance = -1; // bytes it may take in all; no limit when negative
};

FakeReceiptPrinter::FakeReceiptPrinter()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("fake receipt printer: cannot listen on loopback");
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
}

FakeReceiptPrinter::~FakeReceiptPrinter()
{
    // The sockets belong to m_server, which is destroyed after m_peers and m_connections. A
    // disconnected signal sent that late would otherwise run a callback on freed peers.
    for (const auto& peer : m_peers)
        peer->socket->disconnect(this);
}

void FakeReceiptPrinter::script(std::vector<Reply> replies)
{
    // Replaces whatever is left of an earlier script.
    m_replies.assign(replies.begin(), replies.end());
}

void FakeReceiptPrinter::accept()
{
    // A client closes its connection before it opens the next one, but the two events may reach
    // this loop in either order: read what is already here on the older ones first.
    for (const auto& peer : m_peers)
        if (m_connections[peer->index].open)
            peer->socket->waitForReadyRead(0);
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_connections.push_back({});
        auto peer = std::make_unique<Peer>(Peer{socket, m_connections.size() - 1});
        // A new connection has received nothing, so the per-connection limit is also its total.
        peer->allowance = m_takeOnly;
        Peer* raw = peer.get();
        m_peers.push_back(std::move(peer));
        m_mostOpen = std::max(m_mostOpen, openNow());
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, raw] { take(*raw); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, raw] {
            // Bytes may still be buffered when the sender closes; they are taken before the flag
            // is cleared, because items are parsed only while the connection is open.
            take(*raw);
            m_connections[raw->index].open = false;
        });
    }
}

void FakeReceiptPrinter::take(Peer& peer)
{
    Connection& connection = m_connections[peer.index];
    if (peer.socket->isOpen()) {
        if (peer.allowance < 0) {
            connection.received += peer.socket->readAll();
        } else {
            // With an allowance of 100 and 70 bytes received, at most 30 more are read.
            const qsizetype room =
                std::max<qsizetype>(peer.allowance - connection.received.size(), 0);
            if (room > 0)
                connection.received += peer.socket->read(room);
            // Qt's own buffer holds no more than may still be taken (one byte at least, as 0
            // means no limit), so the rest stays in the system's.
            peer.socket->setReadBufferSize(
                std::max<qsizetype>(peer.allowance - connection.received.size(), 1));
        }
    }
    // Checked before parsing, so a status request in the bytes that reach the limit gets no
    // answer.
    if (connection.open && m_hangUpAfter >= 0 && connection.received.size() >= m_hangUpAfter)
        hangUp(peer);
    while (connection.open) {
        const QByteArrayView rest = QByteArrayView(connection.received).sliced(peer.parsed);
        const auto length = escPosItemLength(rest, false);
        // An incomplete item leaves `parsed` where it is, and the next call tries again from the
        // same offset with more bytes.
        if (!length)
            return;
        const QByteArrayView item = rest.first(*length);
        peer.parsed += *length;
        if (item == statusRequest) {
            ++connection.statusRequests;
            answerStatus(peer);
        } else if (m_closeAfterCut && item.startsWith(cutPrefix)) {
            // Clears the open flag, which ends the loop; bytes after the cut stay recorded but are
            // not parsed.
            hangUp(peer);
        }
    }
}

void FakeReceiptPrinter::answerStatus(Peer& peer)
{
    // A copy, since the front of the queue is removed before the reply is used.
    const Reply reply =
        m_replies.empty() ? Reply::with(QByteArray(1, readyByte)) : m_replies.front();
    if (!m_replies.empty())
        m_replies.pop_front();
    switch (reply.kind) {
    case Reply::answer:
        peer.socket->write(reply.bytes);
        peer.socket->flush();
        break;
    case Reply::silence:
        break;
    case Reply::close:
        hangUp(peer);
        break;
    case Reply::answerAndClose:
        peer.socket->write(reply.bytes);
        // Hands the answer to the system before the socket is closed.
        peer.socket->flush();
        hangUp(peer);
        break;
    }
}

void FakeReceiptPrinter::hangUp(Peer& peer)
{
    // Cleared first because close() can emit disconnected at once, which re-enters take(); that
    // call must find nothing to parse.
    m_connections[peer.index].open = false;
    peer.socket->close();
}

void FakeReceiptPrinter::takeOnly(qsizetype bytes)
{
    m_takeOnly = bytes;
    for (const auto& peer : m_peers) {
        if (!m_connections[peer->index].open)
            continue;
        // Allowances are totals: after 40 bytes received, takeOnly(10) gives 50.
        peer->allowance = m_connections[peer->index].received.size() + bytes;
        // Called even if no new data has come, so that the socket's read buffer is limited from
        // now on.
        take(*peer);
    }
}

void FakeReceiptPrinter::takeMore(qsizetype bytes)
{
    for (const auto& peer : m_peers) {
        // A negative allowance means no limit, and adding to it could turn it into one: -1 plus 10
        // would be 9.
        if (!m_connections[peer->index].open || peer->allowance < 0)
            continue;
        peer->allowance += bytes;
        // Bytes already waiting may bring no further readyRead, so they are taken here.
        take(*peer);
    }
}

void FakeReceiptPrinter::takeEverything()
{
    m_takeOnly = -1;
    for (const auto& peer : m_peers) {
        peer->allowance = -1;
        if (m_connections[peer->index].open) {
            // Zero lifts Qt's buffer limit.
            peer->socket->setReadBufferSize(0);
            take(*peer);
        }
    }
}

void FakeReceiptPrinter::sendUnasked(const QByteArray& bytes)
{
    // Peers are stored in the order accepted, so the search runs from the back.
    for (auto peer = m_peers.rbegin(); peer != m_peers.rend(); ++peer) {
        if (m_connections[(*peer)->index].open) {
            (*peer)->socket->write(bytes);
            (*peer)->socket->flush();
            return;
        }
    }
    throw std::logic_error("fake receipt printer: no open connection");
}

int FakeReceiptPrinter::openNow() const
{
    return static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                          [](const Connection& c) { return c.open; }));
}

QByteArray FakeReceiptPrinter::allReceived() const
{
    QByteArray all;
    // Closed connections are included, and nothing marks where one ends and the next begins.
    for (const Connection& connection : m_connections)
        all += connection.received;
    return all;
}

UnansweringPrinter::UnansweringPrinter()
{
    // The port is left at zero for the system to choose; getsockname() then writes the real one
    // into this same address, which the connect below uses.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("unanswering printer: cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    // The one connection the backlog holds; never accepted.
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0)
        throw std::runtime_error("unanswering printer: cannot fill the backlog");
}

UnansweringPrinter::~UnansweringPrinter()
{
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_listener >= 0)
        ::close(m_listener);
}

} // namespace pos::test
