// Qt's precise timers behind the Timers interface.
#include "pos_app/platform/timers.h"

#include <QTimer>

namespace pos::app {
namespace {

class QtTimer : public Timer {
public:
    QtTimer(std::chrono::milliseconds after, std::function<void()> onTimeout)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(onTimeout));
        m_timer.start(after);
    }

private:
    QTimer m_timer;
};

class QtTimers : public Timers {
public:
    std::unique_ptr<Timer> start(std::chrono::milliseconds after,
                                 std::function<void()> onTimeout) override
    {
        return std::make_unique<QtTimer>(after, std::move(onTimeout));
    }
};

} // namespace

Timers& systemTimers()
{
    static QtTimers timers;
    return timers;
}

} // namespace pos::app
