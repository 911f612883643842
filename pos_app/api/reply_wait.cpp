#include "pos_app/api/reply_wait.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace pos::app {

struct ReplyWait::State {
    QPointer<QNetworkReply> reply;
    QTimer timer;
    QMetaObject::Connection finished;
    QMetaObject::Connection destroyed;
    std::coroutine_handle<> waiting;
    Outcome outcome = Outcome::finished;

    void settle(Outcome result)
    {
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
        timer.stop();
        outcome = result;
        waiting.resume();
    }

    ~State()
    {
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
    }
};

ReplyWait::ReplyWait(QNetworkReply* reply, std::chrono::milliseconds limit)
    : m_state(std::make_unique<State>())
{
    m_state->reply = reply;
    m_state->timer.setSingleShot(true);
    // A coarse timer may fire a little early; a time limit must never cut an answer short.
    m_state->timer.setTimerType(Qt::PreciseTimer);
    m_state->timer.setInterval(limit);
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
    QObject::connect(&state->timer, &QTimer::timeout,
                     [state] { state->settle(Outcome::timedOut); });
    state->timer.start();
}

ReplyWait::Outcome ReplyWait::await_resume() const noexcept
{
    return m_state->outcome;
}

} // namespace pos::app
