// A receipt printer on the local network that takes raw ESC/POS bytes on a TCP port, asked for
// its paper state before every document. A document counts as taken only once the printer
// shows it has read it: by answering a later status request, or by ending the connection in
// order after this side ended it.
#pragma once

#include "pos_app/platform/first_outcome.h"
#include "pos_app/platform/timers.h"
#include "pos_hardware/receipt_printer.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class QTcpSocket;

namespace pos::app {

class NetworkPrinter : public hw::ReceiptPrinter {
public:
    NetworkPrinter(QString host, std::int64_t port, std::chrono::milliseconds connectTimeout,
                   std::chrono::milliseconds statusTimeout, std::shared_ptr<Timers> timers);
    ~NetworkPrinter() override;
    NetworkPrinter(const NetworkPrinter&) = delete;
    NetworkPrinter& operator=(const NetworkPrinter&) = delete;

    const QString& host() const { return m_host; }
    std::int64_t port() const { return m_port; }
    std::chrono::milliseconds connectTimeout() const { return m_connectTimeout; }
    std::chrono::milliseconds statusTimeout() const { return m_statusTimeout; }

    // How long a printer may take to read a document of this many bytes, from the start of its
    // writing to the sign that it read it all: 10 s, and 1 s more for each whole 64 KiB, so a
    // slow network finishes a long picture and a printer that stopped reading frees the printer
    // queue.
    static std::chrono::milliseconds writeDeadline(qsizetype bytes);

    // Offline "<host>:<port> did not answer" after the connect time-out, offline
    // "<host>:<port> <socket message>" for any other failure; nothing is kept after either.
    QCoro::Task<> connect() override;
    // Sends DLE EOT 4 and reads the paper sensor from the last byte of the next chunk that
    // arrives; unknown when nothing arrives within the status time-out.
    QCoro::Task<hw::PrinterStatus> status() override;
    // Offline when the bytes do not reach the system within the document's writeDeadline; the
    // connection is then dropped.
    QCoro::Task<> printDocument(hw::EncodedDocument document) override;
    // With a document not yet taken: ends this side's stream and waits, until the document's
    // writeDeadline, for the printer to end its own; offline when the printer ended first,
    // resets the connection or never ends. Otherwise closes at once.
    QCoro::Task<> disconnect() override;

private:
    // What ends a status request: the answer byte, the time-out or the connection's loss.
    struct StatusAnswer {
        enum Kind { answered, timedOut, lost } kind;
        unsigned char byte = 0;
    };
    using PendingStatus = FirstOutcome<StatusAnswer>;

    QString address() const;
    QString endedBeforeTaken() const;
    void listen();
    void onIncoming();
    // Counts written bytes as not yet taken and starts the printer's time to take them, unless
    // it runs already for earlier ones.
    void expectTaken(qsizetype bytes);
    // The printer showed it read everything: its time stops.
    void taken();
    // Waits for the outcome, or for the end of the printer's time, whichever comes first.
    QCoro::Task<QString> untilOverdue(const std::shared_ptr<FirstOutcome<QString>>& outcome);
    // Empty once every byte reached the system, else what went wrong.
    QCoro::Task<QString> send(const QByteArray& bytes);
    // Empty once the printer ended its stream after this side ended its own.
    QCoro::Task<QString> endInOrder(QTcpSocket* socket);
    // Forgets the connection after an error or the printer closing it; sends nothing.
    void drop();
    // Stops listening, ends a pending status request and hands over the socket.
    QTcpSocket* forget();

    QString m_host;
    std::int64_t m_port;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_statusTimeout;
    std::shared_ptr<Timers> m_timers;
    QTcpSocket* m_socket = nullptr; // owned; deleted later, as it may be inside its own signal
    QList<QMetaObject::Connection> m_subscription;
    std::shared_ptr<PendingStatus> m_pendingStatus;
    // Bytes of documents written since the printer last showed it had read everything.
    qsizetype m_untakenBytes = 0;
    // Runs while there are such bytes; when it fires, m_overdue says so.
    std::unique_ptr<Timer> m_takeDeadline;
    std::optional<QString> m_overdue;
    std::shared_ptr<FirstOutcome<QString>> m_waitingForTaking;
    // Why the connection ended while a document was not yet taken.
    std::optional<QString> m_lostUntaken;
};

} // namespace pos::app
