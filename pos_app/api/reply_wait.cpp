#include "pos_app/api/reply_wait.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace pos::app {

struct ReplyWait::State {
    QPointer<QNetworkReply> reply;
    std::optional<qint64> bodyLimit;
    QTimer timer;
    QList<QMetaObject::Connection> connections;
    std::coroutine_handle<> waiting;
    Outcome outcome = Outcome::finished;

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
        disconnectAll();
        timer.stop();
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
                     std::optional<qint64> bodyLimit)
    : m_state(std::make_unique<State>())
{
    m_state->reply = reply;
    m_state->bodyLimit = bodyLimit;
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
        QObject::connect(&state->timer, &QTimer::timeout,
                         [state] { state->settle(Outcome::timedOut); }),
    };
    state->timer.start();
}

ReplyWait::Outcome ReplyWait::await_resume() const noexcept
{
    return m_state->outcome;
}

} // namespace pos::app
