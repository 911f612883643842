// A network receipt printer on loopback for tests that print for real: records every
// connection's bytes and answers each paper status request as the test scripts it.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <deque>
#include <memory>
#include <vector>

class QTcpSocket;

namespace pos::test {

class FakeReceiptPrinter : public QObject {
public:
    // The answer to one status request (DLE EOT 4).
    struct Reply {
        enum Kind { answer, silence, close, answerAndClose } kind;
        QByteArray bytes; // sent as one chunk

        static Reply with(QByteArray bytes) { return {answer, std::move(bytes)}; }
        static Reply none() { return {silence, {}}; }
        static Reply hangUp() { return {close, {}}; }
        // Answers, then closes the connection without reading what follows.
        static Reply withThenHangUp(QByteArray bytes) { return {answerAndClose, std::move(bytes)}; }
    };
    // Paper present, printer idle.
    static constexpr char readyByte = 0x12;

    struct Connection {
        QByteArray received;
        int statusRequests = 0;
        bool open = true;
    };

    FakeReceiptPrinter();
    ~FakeReceiptPrinter() override;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_server.serverPort(); }

    // Answers the next status requests in this order, then `readyByte` to each.
    void script(std::vector<Reply> replies);
    // Closes the connection as soon as a paper cut arrives on it.
    void closeAfterCut() { m_closeAfterCut = true; }
    // Closes a connection as soon as it has brought this many bytes, whatever they are.
    void hangUpAfter(qsizetype bytes) { m_hangUpAfter = bytes; }
    // Takes at most this many more bytes of each connection, those still to come included,
    // until takeMore() or takeEverything(): a printer that stops reading. The rest waits in the
    // system's buffers, which fill up, so the sender's writes stall, and the end of the sender's
    // stream is not seen.
    void takeOnly(qsizetype bytes);
    // Lets each open connection take this many bytes more: a printer that reads slowly.
    void takeMore(qsizetype bytes);
    // Reads every connection, those still to come included, without limit again.
    void takeEverything();
    // Sends bytes on the newest open connection without being asked.
    void sendUnasked(const QByteArray& bytes);

    const std::vector<Connection>& connections() const { return m_connections; }
    int openNow() const;
    int mostOpenAtOnce() const { return m_mostOpen; }
    // Every connection's bytes in order.
    QByteArray allReceived() const;

private:
    struct Peer;
    void accept();
    void take(Peer& peer);
    void answerStatus(Peer& peer);
    void hangUp(Peer& peer);

    QTcpServer m_server;
    std::vector<std::unique_ptr<Peer>> m_peers;
    std::vector<Connection> m_connections;
    std::deque<Reply> m_replies;
    bool m_closeAfterCut = false;
    qsizetype m_hangUpAfter = -1;
    qsizetype m_takeOnly = -1; // no limit

    int m_mostOpen = 0;
};

// A loopback address that takes no connection: a listener with a backlog of zero that never
// accepts, already filled by one connection of its own, so every later connect hangs.
class UnansweringPrinter {
public:
    UnansweringPrinter();
    ~UnansweringPrinter();
    UnansweringPrinter(const UnansweringPrinter&) = delete;
    UnansweringPrinter& operator=(const UnansweringPrinter&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace pos::test
