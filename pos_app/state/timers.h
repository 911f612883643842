// The timer seam: one-shot and periodic timers on the UI event loop, replaced by a fake in
// tests so no test waits for real time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pos::app {

// A running timer; destroying it cancels it.
class Timer {
public:
    virtual ~Timer() = default;
};

class Timers {
public:
    virtual ~Timers() = default;
    // Calls `fire` once, no earlier than `delay` from now (at once for zero or less).
    virtual std::unique_ptr<Timer> oneShot(std::chrono::milliseconds delay,
                                           std::function<void()> fire) = 0;
    // Calls `fire` every `interval` until cancelled.
    virtual std::unique_ptr<Timer> periodic(std::chrono::milliseconds interval,
                                            std::function<void()> fire) = 0;
};

// Precise Qt timers on the calling thread's event loop.
std::shared_ptr<Timers> qtTimers();

} // namespace pos::app
