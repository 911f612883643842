// Waiting on the event loop without a timer object's signal.
#include "pos_app/platform/event_loop_wait.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

namespace pos::app {
namespace {

// Suspends a coroutine and has a one-shot Qt timer resume it. It never reports itself ready, so
// even a zero wait goes through the event loop.
class TimeOnEventLoop {
public:
    explicit TimeOnEventLoop(std::chrono::milliseconds time) : m_time(time) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        // With the application object as context, the resume runs in that object's thread and is
        // dropped if the object is gone first.
        QTimer::singleShot(m_time, QCoreApplication::instance(), [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    std::chrono::milliseconds m_time;
};

} // namespace

QCoro::Task<> waitOnEventLoop(std::chrono::milliseconds time)
{
    const TimeOnEventLoop passed(time);
    co_await passed;
}

} // namespace pos::app
