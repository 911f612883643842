// Timers moved by hand with the fake clocks: advancing fires every timer that falls due, in
// order, with the clocks at its moment.
#pragma once

#include "pos_app/platform/timers.h"
#include "tests/support/fake_clocks.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace pos::test {

class FakeTimers : public app::Timers {
public:
    explicit FakeTimers(FakeClocks& clocks) : m_clocks(clocks) {}

    std::unique_ptr<app::Timer> oneShot(std::chrono::milliseconds delay,
                                        std::function<void()> fire) override;
    std::unique_ptr<app::Timer> periodic(std::chrono::milliseconds interval,
                                         std::function<void()> fire) override;

    // Moves both clocks on by `time`, firing what falls due on the way.
    void advance(std::chrono::milliseconds time);
    // Fires the next one-shot timer now, before its time, as a timer may when the system
    // sleeps or its clock misbehaves.
    bool fireNextEarly();
    // When the next one-shot timer is due, from now; none when no one-shot timer is armed.
    std::optional<std::chrono::milliseconds> nextOneShot() const;
    std::size_t armed() const { return m_armed.size(); }

private:
    struct Armed {
        std::chrono::microseconds due;
        std::chrono::milliseconds interval; // zero for one-shot
        std::function<void()> fire;
    };
    class Handle;
    std::unique_ptr<app::Timer> arm(std::chrono::milliseconds delay,
                                    std::chrono::milliseconds interval, std::function<void()> fire);
    void fire(int id);

    FakeClocks& m_clocks;
    std::map<int, Armed> m_armed;
    int m_nextId = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace pos::test
