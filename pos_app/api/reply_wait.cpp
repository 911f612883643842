// Waiting for a network reply within a time limit.
#include "pos_app/api/reply_wait.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>

namespace pos::app {

struct ReplyWait::State {
    QPointer<QNetworkReply> reply;
    std::optional<qint64> bodyLimit;
    Timers* timers = nullptr;
    std::chrono::milliseconds limit{};
    std::unique_ptr<Timer> timer;
    QList<QMetaObject::Connection> connections;
    std::coroutine_handle<> waiting;
    Outcome outcome = Outcome::finished;
    bool settled = false;

    // Declared longer than the limit, or already holding more: checked as the headers and
    // each piece of the body arrive, so an endless body is never read to its end.
    bool bodyTooLarge() const
    {
        if (!bodyLimit)
            return false;
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        return (declared.isValid() && declared.toLongLong() > *bodyLimit) ||
            reply->bytesAvailable() > *bodyLimit;
    }

    void settle(Outcome result)
    {
        if (settled)
            return;
        settled = true;
        disconnectAll();
        outcome = result;
        waiting.resume();
    }

    void disconnectAll()
    {
        for (const auto& connection : std::as_const(connections))
            QObject::disconnect(connection);
        connections.clear();
    }

    ~State() { disconnectAll(); }
};

ReplyWait::ReplyWait(QNetworkReply* reply, std::chrono::milliseconds limit,
                     std::optional<qint64> bodyLimit, Timers& timers)
    : m_state(std::make_unique<State>())
{
    m_state->reply = reply;
    m_state->bodyLimit = bodyLimit;
    m_state->timers = &timers;
    m_state->limit = limit;
    if (!reply)
        m_state->outcome = Outcome::destroyed;
}

ReplyWait::ReplyWait(ReplyWait&&) noexcept = default;
ReplyWait::~ReplyWait() = default;

bool ReplyWait::await_ready() const noexcept
{
    if (!m_state->reply)
        return true;
    if (m_state->bodyTooLarge()) {
        m_state->outcome = Outcome::tooLarge;
        return true;
    }
    return m_state->reply->isFinished();
}

void ReplyWait::await_suspend(std::coroutine_handle<> waiting)
{
    State* state = m_state.get();
    state->waiting = waiting;
    QNetworkReply* reply = state->reply;
    const auto checkSize = [state] {
        if (state->bodyTooLarge())
            state->settle(Outcome::tooLarge);
    };
    state->connections = {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, checkSize),
        QObject::connect(reply, &QNetworkReply::readyRead, checkSize),
        QObject::connect(reply, &QNetworkReply::finished,
                         [state] { state->settle(Outcome::finished); }),
        QObject::connect(reply, &QObject::destroyed,
                         [state] { state->settle(Outcome::destroyed); }),
    };
    state->timer =
        state->timers->oneShot(state->limit, [state] { state->settle(Outcome::timedOut); });
}

ReplyWait::Outcome ReplyWait::await_resume() const noexcept
{
    return m_state->outcome;
}

} // namespace pos::app
