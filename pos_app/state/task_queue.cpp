// Asynchronous work taken in turns.
#include "pos_app/state/task_queue.h"

#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace pos::app {

namespace {

QFuture<void> finishedFuture()
{
    // Already finished, so the first turn has nothing to wait for.
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

QCoro::Task<TaskQueue::Turn> after(QFuture<void> previous, std::shared_ptr<TaskQueue::Turn> turn)
{
    if (!previous.isFinished())
        co_await previous;
    // Moving out empties the shared turn's m_done, so destroying that shell does not end the turn
    // the caller now holds.
    co_return std::move(*turn);
}

} // namespace

TaskQueue::Turn::Turn() : m_done(std::make_shared<QPromise<void>>())
{
    m_done->start();
}

TaskQueue::Turn::Turn(Turn&& other) noexcept : m_done(std::move(other.m_done))
{
}

TaskQueue::Turn::~Turn()
{
    if (m_done)
        m_done->finish();
}

TaskQueue::TaskQueue() : m_last(finishedFuture())
{
}

QCoro::Task<TaskQueue::Turn> TaskQueue::turn()
{
    auto place = std::make_shared<Turn>();
    // Not a coroutine itself: the place is taken during the call, before anything waits, which
    // keeps turns in calling order.
    QFuture<void> previous = std::exchange(m_last, place->m_done->future());
    return after(std::move(previous), std::move(place));
}

} // namespace pos::app
