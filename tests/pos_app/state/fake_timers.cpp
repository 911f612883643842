// Timers moved by hand.
#include "tests/pos_app/state/fake_timers.h"

#include <QCoreApplication>

namespace pos::test {

// Keeps armed timers in a map and fires them as a test moves the fake clocks. Both kinds of timer
// go through `arm`, which files an entry under a new id and hands out a handle; destroying the
// handle erases the entry and so cancels the timer. `advance` goes from one due moment to the
// next, setting the clocks before it calls `fire`.
class FakeTimers::Handle : public app::Timer {
public:
    Handle(FakeTimers& timers, int id) : m_timers(timers), m_id(id), m_alive(timers.m_alive) {}
    ~Handle() override
    {
        if (*m_alive)
            m_timers.m_armed.erase(m_id);
    }

private:
    FakeTimers& m_timers;
    int m_id;
    std::shared_ptr<bool> m_alive;
};

std::unique_ptr<app::Timer> FakeTimers::oneShot(std::chrono::milliseconds delay,
                                                std::function<void()> fire)
{
    // A negative delay becomes zero, so the timer is due now and `advance` never has to move the
    // clocks backwards for it.
    return arm(std::max(delay, std::chrono::milliseconds(0)), std::chrono::milliseconds(0),
               std::move(fire));
}

std::unique_ptr<app::Timer> FakeTimers::periodic(std::chrono::milliseconds interval,
                                                 std::function<void()> fire)
{
    // The interval must be above zero, because zero is the mark of a one-shot timer.
    return arm(interval, interval, std::move(fire));
}

std::unique_ptr<app::Timer> FakeTimers::arm(std::chrono::milliseconds delay,
                                            std::chrono::milliseconds interval,
                                            std::function<void()> fire)
{
    const int id = m_nextId++;
    m_armed.emplace(id, Armed{m_clocks.monotonic + delay, interval, std::move(fire)});
    return std::make_unique<Handle>(*this, id);
}

void FakeTimers::fire(int id)
{
    auto& armed = m_armed.at(id);
    auto callback = armed.fire; // a copy: the callback may cancel its own timer
    // The entry is updated before the callback runs, because the callback may destroy the handle
    // and leave `armed` dangling. Counting from the old due time avoids drift: 400, 800, 1200.
    if (armed.interval.count() > 0)
        armed.due += armed.interval;
    else
        armed.due = std::chrono::microseconds::max(); // spent; the handle still owns the entry
    callback();
    // Lets work the callback queued run at this timer's moment, before the next timer fires.
    QCoreApplication::processEvents();
}

void FakeTimers::advance(std::chrono::milliseconds time)
{
    const auto end = m_clocks.monotonic + time;
    // Searches afresh each round, as a callback may arm or cancel timers. With a 400 ms timer and
    // a step of 1000 ms it fires at 400 and 800, and the last 200 ms pass after the loop.
    for (;;) {
        int next = -1;
        for (const auto& [id, armed] : m_armed)
            if (armed.due <= end && (next < 0 || armed.due < m_armed.at(next).due))
                next = id;
        if (next < 0)
            break;
        const auto step = m_armed.at(next).due - m_clocks.monotonic;
        m_clocks.pass(std::chrono::duration_cast<std::chrono::milliseconds>(step));
        fire(next);
    }
    m_clocks.pass(std::chrono::duration_cast<std::chrono::milliseconds>(end - m_clocks.monotonic));
}

bool FakeTimers::fireNextEarly()
{
    int next = -1;
    for (const auto& [id, armed] : m_armed)
        if (armed.interval.count() == 0 && armed.due != std::chrono::microseconds::max() &&
            (next < 0 || armed.due < m_armed.at(next).due))
            next = id;
    if (next < 0)
        return false;
    // The clocks stay where they are, so the callback sees a time before its due moment.
    fire(next);
    return true;
}

std::optional<std::chrono::milliseconds> FakeTimers::nextOneShot() const
{
    std::optional<std::chrono::microseconds> due;
    for (const auto& [id, armed] : m_armed)
        if (armed.interval.count() == 0 && armed.due != std::chrono::microseconds::max() &&
            (!due || armed.due < *due))
            due = armed.due;
    if (!due)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(*due - m_clocks.monotonic);
}

} // namespace pos::test
