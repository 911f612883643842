// Raw ESC/POS over one TCP connection, with the paper sensor asked before every document.
#include "pos_app/platform/network_printer.h"

#include "pos_app/platform/socket_ending.h"
#include "pos_hardware/hardware_exception.h"

#include <QPointer>
#include <QTcpSocket>

#include <utility>

namespace pos::app {
namespace {

using hw::HardwareException;
using hw::HardwareFailure;
using hw::PrinterStatus;

// DLE EOT 4: the real-time request for the paper roll sensor.
const QByteArray statusRequest("\x10\x04\x04", 3);
// Both bits set in the sensor byte: the roll is out.
constexpr unsigned char paperOutBits = 0x60;

// Drops every connection made to one socket for one wait when the wait ends.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;
    // Runs on every way out of the wait, a throw included, so none of the wait's lambdas stays
    // attached to a socket that lives on.
    ~Connections()
    {
        for (const auto& connection : std::as_const(m_list))
            QObject::disconnect(connection);
    }
    void add(QMetaObject::Connection connection) { m_list.append(std::move(connection)); }

private:
    QList<QMetaObject::Connection> m_list;
};

} // namespace

NetworkPrinter::NetworkPrinter(QString host, std::int64_t port,
                               std::chrono::milliseconds connectTimeout,
                               std::chrono::milliseconds statusTimeout,
                               std::shared_ptr<Timers> timers)
    : m_host(std::move(host)), m_port(port), m_connectTimeout(connectTimeout),
      m_statusTimeout(statusTimeout), m_timers(std::move(timers))
{
}

NetworkPrinter::~NetworkPrinter()
{
    if (QTcpSocket* socket = forget())
        socket->deleteLater();
}

std::chrono::milliseconds NetworkPrinter::writeDeadline(qsizetype bytes)
{
    using std::chrono::seconds;
    // Integer division, so only whole 64 KiB blocks add time: 200000 bytes give 200000 / 65536 = 3
    // and a limit of 13 s, while anything under 65536 bytes gets the bare 10 s.
    return seconds(10) + seconds(bytes / (64 << 10));
}

QString NetworkPrinter::address() const
{
    return m_host + ':' + QString::number(m_port);
}

QString NetworkPrinter::endedBeforeTaken() const
{
    return address() + " closed the connection before it took the document";
}

QCoro::Task<> NetworkPrinter::connect()
{
    // An open connection is kept as it is; connecting again neither replaces nor checks it.
    if (m_socket)
        co_return;
    // A stored port past 16 bits would otherwise be cut to some other port.
    if (m_port < 0 || m_port > 65535)
        throw HardwareException(HardwareFailure::offline, address() + " is not a TCP port");

    enum class Opening { connected, failed, timedOut };
    auto opening = FirstOutcome<Opening>::make();
    // Held here until the connection stands: each throw below destroys the socket and leaves
    // m_socket null, so the printer still counts as not connected.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    {
        Connections connections;
        connections.add(QObject::connect(socket.get(), &QTcpSocket::connected,
                                         [opening] { opening->report(Opening::connected); }));
        connections.add(QObject::connect(socket.get(), &QTcpSocket::errorOccurred,
                                         [opening] { opening->report(Opening::failed); }));
        const auto timer =
            m_timers->oneShot(m_connectTimeout, [opening] { opening->report(Opening::timedOut); });
        // Started only after the handlers and the timer are in place, so no outcome can slip by
        // unheard. The range check above means the cast loses nothing.
        socket->connectToHost(m_host, static_cast<quint16>(m_port));
        const Opening result = co_await *opening;
        if (result == Opening::timedOut) {
            socket->abort();
            throw HardwareException(HardwareFailure::offline, address() + " did not answer");
        }
        if (result == Opening::failed)
            throw HardwareException(HardwareFailure::offline,
                                    address() + ' ' + socket->errorString());
    }
    // By now the block above has closed, so its temporary handlers and the connect timer are gone
    // before the lasting ones from listen() take over.
    m_socket = socket.release();
    listen();
}

void NetworkPrinter::listen()
{
    m_subscription = {
        QObject::connect(m_socket, &QTcpSocket::readyRead, [this] { onIncoming(); }),
        QObject::connect(m_socket, &QTcpSocket::errorOccurred, [this] { drop(); }),
        QObject::connect(m_socket, &QTcpSocket::disconnected, [this] { drop(); }),
    };
}

void NetworkPrinter::onIncoming()
{
    // Read even when nothing is asked, so a chattering printer cannot fill the buffer.
    const QByteArray chunk = m_socket->readAll();
    // The empty check also guards back(), which needs at least one byte.
    if (chunk.isEmpty() || !m_pendingStatus)
        return;
    m_pendingStatus->report({StatusAnswer::answered, static_cast<unsigned char>(chunk.back())});
}

QCoro::Task<PrinterStatus> NetworkPrinter::status()
{
    if (!m_socket)
        co_return PrinterStatus::offline;
    // Bytes already here (a late answer, something the printer sent on its own) are no answer
    // to the request about to be made.
    m_socket->readAll();
    // The request is held both here and in the member: onIncoming() and forget() reach it through
    // the member, while this coroutine keeps its own share if the member is cleared during the
    // wait.
    auto pending = PendingStatus::make();
    m_pendingStatus = pending;
    if (m_socket->write(statusRequest) != statusRequest.size()) {
        drop();
        co_return PrinterStatus::offline;
    }
    // Hands the request to the system now instead of on a later turn of the event loop, as the
    // status time-out starts counting next.
    m_socket->flush();
    const auto timer = m_timers->oneShot(m_statusTimeout,
                                         [pending] { pending->report({StatusAnswer::timedOut}); });
    const StatusAnswer answer = co_await *pending;
    // forget() may have cleared the member, or a later request replaced it, during the wait; only
    // this call's own request is removed.
    if (m_pendingStatus == pending)
        m_pendingStatus.reset();
    switch (answer.kind) {
    case StatusAnswer::answered:
        // The printer reads in order: it answers only after reading what came before.
        taken();
        // Both bits must be set: 0x72 & 0x60 is 0x60, paper out, while 0x32 & 0x60 is 0x20 and
        // still reads as ready.
        co_return (answer.byte & paperOutBits) == paperOutBits ? PrinterStatus::paperOut
                                                               : PrinterStatus::ready;
    case StatusAnswer::timedOut:
        // Silence leaves the connection open and any untaken bytes counted, so their deadline
        // keeps running.
        co_return PrinterStatus::unknown;
    case StatusAnswer::lost:
        break;
    }
    co_return PrinterStatus::offline;
}

QCoro::Task<> NetworkPrinter::printDocument(hw::EncodedDocument document)
{
    if (!m_socket)
        throw HardwareException(HardwareFailure::notConnected);
    // Besides checking the paper, an answer here confirms the documents before this one, which
    // resets the untaken count before the new bytes are added.
    hw::requirePrintable(co_await status());
    if (!m_socket) // closed by the printer after it answered
        throw HardwareException(HardwareFailure::offline,
                                QStringLiteral("The printer closed the connection"));
    // Counted before the first byte is written, so the deadline covers the writing too and a loss
    // halfway through is recorded as an untaken document.
    expectTaken(document.bytes().size());
    const QString failure = co_await send(document.bytes());
    if (!failure.isEmpty()) {
        // Does nothing if the socket's own error signal has already dropped the connection.
        // Otherwise it also notes the loss, which disconnect() reports later.
        drop();
        throw HardwareException(HardwareFailure::offline, failure);
    }
}

void NetworkPrinter::expectTaken(qsizetype bytes)
{
    m_untakenBytes += bytes;
    // A running deadline is not extended by further bytes. One that has fired also stays set until
    // taken(), so an overdue printer gets no fresh time from another document.
    if (m_takeDeadline)
        return;
    const std::chrono::milliseconds limit = writeDeadline(m_untakenBytes);
    // The message is stored as well as reported, because the time may run out while nobody waits;
    // untilOverdue() then finds it at its start.
    m_takeDeadline = m_timers->oneShot(limit, [this, limit] {
        m_overdue = address() + " did not take the document within " +
            QString::number(limit.count() / 1000) + " s";
        if (m_waitingForTaking)
            m_waitingForTaking->report(*m_overdue);
    });
}

void NetworkPrinter::taken()
{
    // All three go together: with the old timer left in place, expectTaken() would return early
    // and the next document would have no deadline of its own.
    m_untakenBytes = 0;
    m_takeDeadline.reset();
    m_overdue.reset();
}

QCoro::Task<QString>
NetworkPrinter::untilOverdue(const std::shared_ptr<FirstOutcome<QString>>& outcome)
{
    if (m_overdue)
        outcome->report(*m_overdue);
    // Lets the deadline's callback reach this wait; it is cleared again afterwards so a later
    // firing does not report to a finished one.
    m_waitingForTaking = outcome;
    const QString result = co_await *outcome;
    m_waitingForTaking.reset();
    co_return result;
}

QCoro::Task<QString> NetworkPrinter::send(const QByteArray& bytes)
{
    auto flushed = FirstOutcome<QString>::make();
    // drop() can run during the wait and schedule the socket's deletion, so the handlers check
    // this guard before touching it.
    QPointer<QTcpSocket> socket = m_socket;
    Connections connections;
    const auto reportWhenWritten = [flushed, socket] {
        if (socket && socket->bytesToWrite() == 0)
            flushed->report({});
    };
    connections.add(QObject::connect(socket, &QTcpSocket::bytesWritten, reportWhenWritten));
    connections.add(QObject::connect(socket, &QTcpSocket::errorOccurred, [flushed, socket] {
        flushed->report(socket ? socket->errorString() : QStringLiteral("Connection lost"));
    }));
    connections.add(QObject::connect(socket, &QTcpSocket::disconnected, [flushed] {
        flushed->report(QStringLiteral("The printer closed the connection"));
    }));
    // A short write counts as a failure, since the rest of the document would never be sent.
    if (socket->write(bytes) != bytes.size())
        flushed->report(socket->errorString());
    socket->flush();
    // The flush may already have emptied the buffer, and an empty document causes no bytesWritten
    // at all; without this check such a wait would last until the deadline.
    reportWhenWritten();
    co_return co_await untilOverdue(flushed);
}

QCoro::Task<> NetworkPrinter::disconnect()
{
    // Read before taken() sets the count to zero below.
    const bool untaken = m_untakenBytes > 0;
    // Moved out of the member, so a loss is reported by one disconnect() and not again by the
    // next.
    const std::optional<QString> lost = std::exchange(m_lostUntaken, std::nullopt);
    // Detaches the lasting handlers first; otherwise the printer's closing, which endInOrder()
    // waits for, would call drop() and be noted as a loss.
    QTcpSocket* socket = forget();
    QString failure = lost.value_or(QString());
    if (socket && untaken)
        failure = co_await endInOrder(socket);
    // Only after endInOrder(), whose wait relies on the deadline still running.
    taken();
    if (socket) {
        // After an orderly ending the socket is already disconnected; in the other cases nothing
        // more is awaited from the printer, so the connection is cut at once.
        if (!untaken || !failure.isEmpty())
            socket->abort();
        socket->deleteLater();
    }
    // Thrown last, so the object is already reset and the socket scheduled for deletion when the
    // caller sees the failure.
    if (!failure.isEmpty())
        throw HardwareException(HardwareFailure::offline, failure);
}

QCoro::Task<QString> NetworkPrinter::endInOrder(QTcpSocket* socket)
{
    // The printer ending first, or resetting the connection, may have left part unread.
    if (socket->state() != QAbstractSocket::ConnectedState ||
        farEndHasEnded(socket->socketDescriptor()) || !endSending(socket->socketDescriptor()))
        co_return endedBeforeTaken();
    auto ended = FirstOutcome<QString>::make();
    QPointer<QTcpSocket> guard = socket;
    Connections connections;
    // Read on, so the printer's end of stream is seen behind anything it still sends.
    connections.add(QObject::connect(socket, &QTcpSocket::readyRead, [guard] {
        if (guard)
            guard->readAll();
    }));
    connections.add(QObject::connect(
        socket, &QTcpSocket::errorOccurred, [ended, guard](QAbstractSocket::SocketError error) {
            // Qt reports the far end's normal close as this error too, followed by disconnected;
            // treating it as a failure would turn every orderly ending into one.
            if (error != QAbstractSocket::RemoteHostClosedError)
                ended->report(guard ? guard->errorString() : QStringLiteral("Connection lost"));
        }));
    connections.add(
        QObject::connect(socket, &QTcpSocket::disconnected, [ended] { ended->report({}); }));
    // Uses what is left of the time that began with the writing, not a new period.
    co_return co_await untilOverdue(ended);
}

void NetworkPrinter::drop()
{
    if (QTcpSocket* socket = forget()) {
        // Keeps the first loss until disconnect() collects it. A repeated call gets no socket from
        // forget() and changes nothing.
        if (m_untakenBytes > 0 && !m_lostUntaken)
            m_lostUntaken = endedBeforeTaken();
        socket->deleteLater();
    }
}

QTcpSocket* NetworkPrinter::forget()
{
    for (const auto& connection : std::as_const(m_subscription))
        QObject::disconnect(connection);
    m_subscription.clear();
    // Wakes a waiting status(), which then answers offline instead of sitting out its time-out.
    if (auto pending = std::exchange(m_pendingStatus, nullptr))
        pending->report({StatusAnswer::lost});
    // The caller now owns the socket and has to delete it; null means there was no connection.
    return std::exchange(m_socket, nullptr);
}

} // namespace pos::app
