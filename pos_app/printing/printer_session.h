// One use of a receipt printer: wait for the queue, connect, do the job, always disconnect.
#pragma once

#include "pos_hardware/receipt_printer.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace pos::app {

// A connect failure ends the call with nothing to close. A failure of the job is passed on
// once the printer is closed; a failure of closing only when the job succeeded.
QCoro::Task<> usePrinter(hw::ReceiptPrinter& printer,
                         std::function<QCoro::Task<>(hw::ReceiptPrinter&)> job);

} // namespace pos::app
