// Timers that fire only when the test says so.
#pragma once

#include "pos_app/state/timers.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pos::test {

class HeldTimers : public app::Timers {
public:
    std::unique_ptr<app::Timer> oneShot(std::chrono::milliseconds delay,
                                        std::function<void()> fire) override
    {
        const int id = m_next++;
        m_held->emplace(id, Held{delay, std::move(fire)});
        return std::make_unique<Handle>(m_held, id);
    }
    std::unique_ptr<app::Timer> periodic(std::chrono::milliseconds interval,
                                         std::function<void()> fire) override
    {
        return oneShot(interval, std::move(fire));
    }

    // The delays of the timers armed and not yet fired or cancelled, oldest first.
    std::vector<std::chrono::milliseconds> pending() const
    {
        std::vector<std::chrono::milliseconds> delays;
        for (const auto& [id, held] : *m_held)
            delays.push_back(held.delay);
        return delays;
    }
    // Fires the oldest timer armed with `delay`; false when there is none.
    bool fire(std::chrono::milliseconds delay)
    {
        for (auto& [id, held] : *m_held) {
            if (held.delay != delay)
                continue;
            auto callback = std::move(held.fire);
            m_held->erase(id);
            callback();
            return true;
        }
        return false;
    }

private:
    struct Held {
        std::chrono::milliseconds delay;
        std::function<void()> fire;
    };
    using Map = std::map<int, Held>;
    class Handle : public app::Timer {
    public:
        Handle(std::shared_ptr<Map> held, int id) : m_held(std::move(held)), m_id(id) {}
        ~Handle() override { m_held->erase(m_id); }

    private:
        std::shared_ptr<Map> m_held;
        int m_id;
    };

    std::shared_ptr<Map> m_held = std::make_shared<Map>();
    int m_next = 0;
};

} // namespace pos::test
