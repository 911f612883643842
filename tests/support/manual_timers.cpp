// Timers on a clock that moves only when the test moves it.
#include "tests/support/manual_timers.h"

#include <algorithm>

namespace pos::test {

// Cancels its entry when destroyed, as destroying a real timer stops it.
class ManualTimers::Handle : public app::Timer {
public:
    Handle(ManualTimers& owner, std::shared_ptr<Entry> entry)
        : m_owner(owner), m_entry(std::move(entry))
    {
    }
    ~Handle() override { std::erase(m_owner.m_pending, m_entry); }

private:
    ManualTimers& m_owner;
    std::shared_ptr<Entry> m_entry;
};

std::unique_ptr<app::Timer> ManualTimers::oneShot(std::chrono::milliseconds delay,
                                                  std::function<void()> fire)
{
    return start(std::max(delay, std::chrono::milliseconds(0)), false, std::move(fire));
}

std::unique_ptr<app::Timer> ManualTimers::periodic(std::chrono::milliseconds interval,
                                                   std::function<void()> fire)
{
    return start(interval, true, std::move(fire));
}

std::unique_ptr<app::Timer> ManualTimers::start(std::chrono::milliseconds after, bool repeats,
                                                std::function<void()> fire)
{
    auto entry = std::make_shared<Entry>(Entry{after, m_now + after, repeats, std::move(fire)});
    m_pending.push_back(entry);
    return std::make_unique<Handle>(*this, std::move(entry));
}

void ManualTimers::advance(std::chrono::milliseconds time)
{
    const auto target = m_now + time;
    for (;;) {
        // min_element keeps the first of equals: starting order among timers due together.
        const auto next =
            std::min_element(m_pending.begin(), m_pending.end(),
                             [](const auto& a, const auto& b) { return a->due < b->due; });
        if (next == m_pending.end() || (*next)->due > target)
            break;
        const std::shared_ptr<Entry> entry = *next;
        m_now = entry->due;
        if (entry->repeats)
            entry->due += std::max(entry->after, std::chrono::milliseconds(1));
        else
            m_pending.erase(next);
        // A copy: the callback may destroy the timer's handle, and with it the entry.
        const auto fire = entry->fire;
        fire();
    }
    m_now = target;
}

std::vector<std::chrono::milliseconds> ManualTimers::pending() const
{
    std::vector<std::chrono::milliseconds> durations;
    for (const auto& entry : m_pending)
        durations.push_back(entry->after);
    return durations;
}

} // namespace pos::test
