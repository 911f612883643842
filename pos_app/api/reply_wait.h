// Waiting for a network reply within a time limit.
#pragma once

#include "pos_app/platform/timers.h"

#include <QtGlobal>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

class QNetworkReply;

namespace pos::app {

// co_await ReplyWait(reply, limit): waits until the reply finishes, the limit passes or the
// reply is destroyed (its HTTP client was closed), whichever comes first. Never cancels it.
// With a body limit it also stops waiting as soon as the body is declared or found to be longer
// than that; the caller then decides what becomes of the reply.
// The limit runs on timers, which must outlive the wait.
class ReplyWait {
public:
    enum class Outcome { finished, timedOut, destroyed, tooLarge };

    ReplyWait(QNetworkReply* reply, std::chrono::milliseconds limit,
              std::optional<qint64> bodyLimit = std::nullopt, Timers& timers = systemTimers());
    ReplyWait(ReplyWait&&) noexcept;
    ~ReplyWait();

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting);
    Outcome await_resume() const noexcept;

private:
    struct State;
    std::unique_ptr<State> m_state; // stays put while suspended, whatever moves the awaiter
};

} // namespace pos::app
