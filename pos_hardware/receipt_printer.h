// One receipt printer reached one way (spooler, network, USB, Bluetooth).
#pragma once

#include "pos_hardware/encoded_document.h"

#include <qcoro/qcorotask.h>

#include <string>
#include <string_view>

namespace pos::hw {

// What a printer reports when asked; unknown means connected but it cannot tell.
enum class PrinterStatus { ready, paperOut, offline, unknown };

std::string_view statusName(PrinterStatus status);
std::string toString(PrinterStatus status); // "PrinterStatus.paperOut"
// The check before a document: a HardwareException paperOut or offline (no message) for those
// statuses; ready and unknown go on.
void requirePrintable(PrinterStatus status);

// Used as connect, then any number of status and printDocument calls, then disconnect, which
// also runs when a call after a successful connect fails. Failures are HardwareExceptions unless
// an implementation says otherwise. A printer object serves one use and is never shared.
class ReceiptPrinter {
public:
    virtual ~ReceiptPrinter() = default;

    virtual QCoro::Task<> connect() = 0;
    virtual QCoro::Task<PrinterStatus> status() = 0;
    // Sends the bytes as one job.
    virtual QCoro::Task<> printDocument(EncodedDocument document) = 0;
    virtual QCoro::Task<> disconnect() = 0;
};

} // namespace pos::hw
