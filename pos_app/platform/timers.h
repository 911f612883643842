// One-shot timers, injected wherever code waits for time to pass, so tests fire them by hand.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pos::app {

// A started one-shot timer; destroying it before it fires cancels it.
class Timer {
public:
    virtual ~Timer() = default;
};

class Timers {
public:
    virtual ~Timers() = default;
    // Calls onTimeout once, `after` from now, on the calling thread's event loop, unless the
    // returned timer is destroyed first. onTimeout may destroy the timer.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(std::chrono::milliseconds after,
                                                       std::function<void()> onTimeout) = 0;
};

// Qt's precise timers, shared by the whole process: a coarse timer may fire a little early,
// and a time limit must never cut an answer short.
Timers& systemTimers();

} // namespace pos::app
