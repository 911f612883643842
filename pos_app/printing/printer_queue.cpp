// First come, first served hand-over of the printer between overlapping uses.
#include "pos_app/printing/printer_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace pos::app {

struct PrinterQueue::Wait {
    PrinterQueue& queue;
    bool await_ready() const noexcept { return !queue.m_busy; }
    void await_suspend(std::coroutine_handle<> waiting) { queue.m_waiting.push_back(waiting); }
    void await_resume() const noexcept {}
};

PrinterQueue::Turn::Turn(Turn&& other) noexcept : m_queue(std::exchange(other.m_queue, nullptr))
{
}

PrinterQueue::Turn::~Turn()
{
    if (m_queue)
        m_queue->release();
}

QCoro::Task<PrinterQueue::Turn> PrinterQueue::take()
{
    // A waiter resumed by release() finds the queue still busy: the turn passed to it.
    if (!m_busy)
        m_busy = true;
    else
        co_await Wait{*this};
    co_return Turn(this);
}

void PrinterQueue::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    const auto next = m_waiting.front();
    m_waiting.pop_front();
    // From the event loop: the turn usually ends while its holder is unwinding.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

PrinterQueue& printerQueue()
{
    static PrinterQueue queue;
    return queue;
}

PrinterQueue& drawerKickQueue()
{
    static PrinterQueue queue;
    return queue;
}

} // namespace pos::app
