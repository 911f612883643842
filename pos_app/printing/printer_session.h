// One use of a receipt printer: wait for the queue, connect, do the job, always disconnect.
#pragma once

#include "pos_hardware/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace pos::app {

class PrinterQueue;

// A connect failure ends the call with nothing to close. A failure of the job is passed on
// once the printer is closed; a failure of closing only when the job succeeded. The turn is
// taken in `queue`, the printer queue unless told otherwise.
QCoro::Task<> usePrinter(hw::ReceiptPrinter& printer,
                         std::function<QCoro::Task<>(hw::ReceiptPrinter&)> job);
QCoro::Task<> usePrinter(hw::ReceiptPrinter& printer,
                         std::function<QCoro::Task<>(hw::ReceiptPrinter&)> job,
                         PrinterQueue& queue);

} // namespace pos::app
