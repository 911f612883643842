// The receipt printer installed as one of the system's print queues, sent each document as a
// raw job that no driver alters.
#pragma once

#include "pos_app/platform/print_spooler.h"
#include "pos_hardware/receipt_printer.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pos::app {

// The spooler's calls wait, so each operation makes them on Qt's thread pool and the UI thread
// only awaits them. The spooler never says the printer is ready: a reachable queue is unknown.
class WindowsPrinter : public hw::ReceiptPrinter {
public:
    // The name shown in the print queue for every job.
    static inline const QString jobTitle = QStringLiteral("Rovalen+ receipt");

    WindowsPrinter(QString printerName, std::shared_ptr<PrintSpooler> spooler);

    // The queues to choose from, in the spooler's order; empty on any failure. Waits for the
    // spooler: call it off the UI thread.
    static QStringList installed(PrintSpooler& spooler);

    const QString& printerName() const { return m_printerName; }

    // Offline "OpenPrinter "<name>" failed (<code>)" for a queue the spooler does not know.
    QCoro::Task<> connect() override;
    // Paper out before offline: a printer without paper is often stopped as well.
    QCoro::Task<hw::PrinterStatus> status() override;
    // Asks the status first. A job the spooler refuses is cancelled, so nothing of it prints
    // later; the failure is offline with the refusing step's message.
    QCoro::Task<> printDocument(hw::EncodedDocument document) override;
    QCoro::Task<> disconnect() override;

private:
    QString m_printerName;
    std::shared_ptr<PrintSpooler> m_spooler;
    bool m_connected = false;
};

} // namespace pos::app
