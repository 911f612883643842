// Timers on a clock that moves only when the test moves it.
#pragma once

#include "pos_app/platform/timers.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace pos::test {

class ManualTimers : public app::Timers {
public:
    std::unique_ptr<app::Timer> oneShot(std::chrono::milliseconds delay,
                                        std::function<void()> fire) override;
    std::unique_ptr<app::Timer> periodic(std::chrono::milliseconds interval,
                                         std::function<void()> fire) override;

    // Moves the clock on by `time`, firing every timer that comes due on the way, earliest
    // first (in starting order when due together).
    void advance(std::chrono::milliseconds time);
    // The durations of the timers started and not yet fired or cancelled, in starting order
    // (a periodic timer's interval).
    std::vector<std::chrono::milliseconds> pending() const;

private:
    struct Entry {
        std::chrono::milliseconds after;
        std::chrono::milliseconds due;
        bool repeats;
        std::function<void()> fire;
    };
    class Handle;
    std::unique_ptr<app::Timer> start(std::chrono::milliseconds after, bool repeats,
                                      std::function<void()> fire);

    std::chrono::milliseconds m_now{0};
    std::vector<std::shared_ptr<Entry>> m_pending;
};

} // namespace pos::test
