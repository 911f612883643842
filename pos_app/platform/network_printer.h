// A receipt printer on the local network that takes raw ESC/POS bytes on a TCP port, asked for
// its paper state before every document.
#pragma once

#include "pos_app/platform/first_outcome.h"
#include "pos_app/platform/timers.h"
#include "pos_hardware/receipt_printer.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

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

    // Offline "<host>:<port> did not answer" after the connect time-out, offline
    // "<host>:<port> <socket message>" for any other failure; nothing is kept after either.
    QCoro::Task<> connect() override;
    // Sends DLE EOT 4 and reads the paper sensor from the last byte of the next chunk that
    // arrives; unknown when nothing arrives within the status time-out.
    QCoro::Task<hw::PrinterStatus> status() override;
    QCoro::Task<> printDocument(hw::EncodedDocument document) override;
    QCoro::Task<> disconnect() override;

private:
    // What ends a status request: the answer byte, the time-out or the connection's loss.
    struct StatusAnswer {
        enum Kind { answered, timedOut, lost } kind;
        unsigned char byte = 0;
    };
    using PendingStatus = FirstOutcome<StatusAnswer>;

    QString address() const;
    void listen();
    void onIncoming();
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
};

} // namespace pos::app
