// Qt's precise timers behind the timer seam.
#include "pos_app/platform/timers.h"

#include <QTimer>

#include <algorithm>

namespace pos::app {
namespace {

class QtTimer : public Timer {
public:
    QtTimer(std::chrono::milliseconds delay, bool once, std::function<void()> fire)
        : m_timer(new QTimer)
    {
        // The type and mode are set before start, so the first interval already runs with them.
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(once);
        // No receiver object is given, so the callback runs directly in the thread whose event
        // loop fires the timer.
        QObject::connect(m_timer, &QTimer::timeout, std::move(fire));
        // A negative delay such as -5 ms becomes 0, which fires on the next pass of the event
        // loop.
        m_timer->start(std::max(delay, std::chrono::milliseconds(0)));
    }
    // Later, not now: a timer is often cancelled from inside its own callback.
    ~QtTimer() override
    {
        // Stopping and disconnecting act at once, so the callback cannot start again; only freeing
        // the QTimer waits for the event loop.
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class QtTimers : public Timers {
public:
    std::unique_ptr<Timer> oneShot(std::chrono::milliseconds delay,
                                   std::function<void()> fire) override
    {
        return std::make_unique<QtTimer>(delay, true, std::move(fire));
    }
    std::unique_ptr<Timer> periodic(std::chrono::milliseconds interval,
                                    std::function<void()> fire) override
    {
        return std::make_unique<QtTimer>(interval, false, std::move(fire));
    }
};

} // namespace

Timers& systemTimers()
{
    static QtTimers timers;
    return timers;
}

} // namespace pos::app
