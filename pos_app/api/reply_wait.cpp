// Waiting for a network reply within a time limit.
#include "pos_app/api/reply_wait.h"

#include <QNetworkReply>
#include <QPointer>

namespace pos::app {

struct ReplyWait::State {
    QPointer<QNetworkReply> reply;
    Timers* timers = nullptr;
    std::chrono::milliseconds limit{};
    std::unique_ptr<Timer> timer;
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;
    std::coroutine_handle<> waiting;
    Outcome outcome = Outcome::finished;
    bool settled = false;

    void settle(Outcome result)
    {
        if (settled)
            return;
        settled = true;
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
        outcome = result;
        waiting.resume();
    }

    ~State()
    {
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
    }
};

ReplyWait::ReplyWait(QNetworkReply* reply, std::chrono::milliseconds limit, Timers& timers)
    : m_state(std::make_unique<State>())
{
    m_state->reply = reply;
    m_state->timers = &timers;
    m_state->limit = limit;
    if (!reply)
        m_state->outcome = Outcome::destroyed;
}

ReplyWait::ReplyWait(ReplyWait&&) noexcept = default;
ReplyWait::~ReplyWait() = default;

bool ReplyWait::await_ready() const noexcept
{
    return !m_state->reply || m_state->reply->isFinished();
}

void ReplyWait::await_suspend(std::coroutine_handle<> waiting)
{
    State* state = m_state.get();
    state->waiting = waiting;
    state->finished = QObject::connect(state->reply, &QNetworkReply::finished,
                                       [state] { state->settle(Outcome::finished); });
    state->destroyed = QObject::connect(state->reply, &QObject::destroyed,
                                        [state] { state->settle(Outcome::destroyed); });
    state->timer =
        state->timers->start(state->limit, [state] { state->settle(Outcome::timedOut); });
}

ReplyWait::Outcome ReplyWait::await_resume() const noexcept
{
    return m_state->outcome;
}

} // namespace pos::app
