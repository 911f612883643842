// One queue for every use of a receipt printer in the process: many printers take one
// connection at a time, so a print, a drawer opening or a printer check waits for the one
// before it instead of failing as "offline".
#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <cstddef>
#include <deque>

namespace pos::app {

class PrinterQueue {
public:
    // Holding the queue; destroying it lets the next waiter in.
    class Turn {
    public:
        explicit Turn(PrinterQueue* queue) : m_queue(queue) {}
        Turn(Turn&& other) noexcept;
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        PrinterQueue* m_queue;
    };

    PrinterQueue() = default;
    PrinterQueue(const PrinterQueue&) = delete;
    PrinterQueue& operator=(const PrinterQueue&) = delete;

    // Waits, first come first served, until every earlier turn has ended.
    QCoro::Task<Turn> take();
    bool busy() const { return m_busy; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    struct Wait;
    void release();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

// The process's one queue of documents and printer checks.
PrinterQueue& printerQueue();

// The drawer kicks' own queue: a kick is a few bytes that a cashier waits on with the drawer
// shut, so it never waits behind a document, which may hold the printer for its whole deadline.
// Kicks still go one at a time.
PrinterQueue& drawerKickQueue();

} // namespace pos::app
