// The timer seam: one-shot and periodic timers on the event loop, injected wherever code waits
// for time to pass, so tests fire them by hand and no test waits for real time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pos::app {

// A running timer; destroying it cancels it. It may be destroyed from inside its own callback.
class Timer {
public:
    virtual ~Timer() = default;
};

class Timers {
public:
    virtual ~Timers() = default;
    // Calls `fire` once, no earlier than `delay` from now (at once for zero or less), on the
    // calling thread's event loop, unless the returned timer is destroyed first.
    [[nodiscard]] virtual std::unique_ptr<Timer> oneShot(std::chrono::milliseconds delay,
                                                         std::function<void()> fire) = 0;
    // Calls `fire` every `interval` until the returned timer is destroyed.
    [[nodiscard]] virtual std::unique_ptr<Timer> periodic(std::chrono::milliseconds interval,
                                                          std::function<void()> fire) = 0;
};

// Qt's precise timers, shared by the whole process: a coarse timer may fire a little early,
// and a time limit must never cut an answer short.
Timers& systemTimers();

} // namespace pos::app
