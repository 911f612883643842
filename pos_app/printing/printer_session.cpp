// The printer's connect and disconnect around one job, in the process's printer queue.
#include "pos_app/printing/printer_session.h"

#include "pos_app/printing/printer_queue.h"

#include <exception>

namespace pos::app {

// Runs one job on a printer between connect and disconnect while holding a turn in a queue; the
// shorter overload only fills in the shared queue.
QCoro::Task<> usePrinter(hw::ReceiptPrinter& printer,
                         std::function<QCoro::Task<>(hw::ReceiptPrinter&)> job)
{
    return usePrinter(printer, std::move(job), printerQueue());
}

QCoro::Task<> usePrinter(hw::ReceiptPrinter& printer,
                         std::function<QCoro::Task<>(hw::ReceiptPrinter&)> job, PrinterQueue& queue)
{
    // Held to the end of the coroutine, so the next user gets in only after the disconnect.
    const auto turn = co_await queue.take();
    co_await printer.connect();
    std::exception_ptr failure;
    try {
        co_await job(printer);
    } catch (...) {
        // Kept for later because co_await is not allowed inside a handler, and the disconnect must
        // still run.
        failure = std::current_exception();
    }
    try {
        co_await printer.disconnect();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace pos::app
