// A wait that ends with whichever of several callbacks reports first: a socket signal, a timer,
// the connection being dropped. Later reports are ignored.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace pos::app {

template <class T>
class FirstOutcome {
public:
    static std::shared_ptr<FirstOutcome> make() { return std::make_shared<FirstOutcome>(); }

    void report(T outcome)
    {
        if (m_outcome)
            return;
        m_outcome.emplace(std::move(outcome));
        if (auto waiting = std::exchange(m_waiting, {})) {
            // Resumed from the event loop, never inside the socket's or the timer's own
            // callback: the waiting code may close the socket or cancel the timer.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiting] { waiting.resume(); },
                Qt::QueuedConnection);
        }
    }
    bool reported() const { return m_outcome.has_value(); }

    // co_await *outcome: suspends until the first report; the outcome is kept alive by the
    // callbacks that hold it, so the waiting code must hold it too.
    auto operator co_await()
    {
        struct Awaiter {
            FirstOutcome& self;
            bool await_ready() const noexcept { return self.m_outcome.has_value(); }
            void await_suspend(std::coroutine_handle<> waiting) { self.m_waiting = waiting; }
            T await_resume() { return *self.m_outcome; }
        };
        return Awaiter{*this};
    }

private:
    std::optional<T> m_outcome;
    std::coroutine_handle<> m_waiting;
};

} // namespace pos::app
