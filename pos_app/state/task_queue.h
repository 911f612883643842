// Asynchronous work taken in turns, in the order the turns were asked for.
#pragma once

#include <QFuture>

#include <qcoro/qcorotask.h>

#include <memory>

template <typename T>
class QPromise;

namespace pos::app {

// Each turn starts only after every turn asked for before it has ended, failed or not. The queue
// may go away while turns wait: a waiting turn holds what it needs.
class TaskQueue {
public:
    // The caller's turn; ending it (destroying it) lets the next one start.
    class Turn {
    public:
        Turn();
        Turn(Turn&&) noexcept;
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        friend class TaskQueue;
        std::shared_ptr<QPromise<void>> m_done;
    };

    TaskQueue();

    // Takes a place in the queue at once; completes when the place comes up.
    QCoro::Task<Turn> turn();
    // Whether no turn is waiting or running.
    bool idle() const { return m_last.isFinished(); }

private:
    QFuture<void> m_last;
};

} // namespace pos::app
