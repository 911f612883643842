// How a back-office screen reads from the server: one read's outcome as a value, never a throw,
// and reads of one question asked again, of which only the newest answer counts. The loader
// (manager_loader.h) shows its loads through these; a screen uses them itself only for what a
// loader cannot show (a code looked up as it is scanned, the choices a chooser fills with).
#pragma once

#include "pos_app/state/await_provider.h"
#include "pos_app/state/load_generation.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace pos::app {

class Providers;

template <class T>
using ManagerRead = std::function<QCoro::Task<T>(const ManagerApi& api)>;

// A read's outcome: its value, or the failure that left it without one.
template <class T>
struct ReadOutcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

// Waits for the back-office client and runs `read` with it.
template <class T>
QCoro::Task<ReadOutcome<T>> readFromServer(Providers& providers, ManagerRead<T> read)
{
    ReadOutcome<T> outcome;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        outcome.value.emplace(co_await read(*api));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// The reads of one question asked again (a search typed on, a report run for other dates, a
// choice changed before the last one was answered): each read makes the ones before it void,
// so an answer that comes after a newer read started is never shown over the newer one. It
// belongs to the object that shows the answers, and dies with it.
class NewestRead : public QObject {
public:
    explicit NewestRead(QObject* owner) : QObject(owner) {}

    // The outcome of `read`; none when a later read started, `drop` was called or this object
    // went meanwhile, so code after the wait may use its owner whenever there is one.
    template <class T>
    QCoro::Task<std::optional<ReadOutcome<T>>> run(Providers& providers, ManagerRead<T> read)
    {
        const QPointer<NewestRead> self(this);
        const LoadGeneration::Ticket ticket = m_generation.next();
        m_running = true;
        ReadOutcome<T> outcome = co_await readFromServer(providers, std::move(read));
        if (!self || !self->m_generation.isNewest(ticket))
            co_return std::nullopt;
        self->m_running = false;
        co_return outcome;
    }

    // The question changed to one that needs no read: the read running now no longer counts.
    void drop()
    {
        m_generation.next();
        m_running = false;
    }

    // Whether a read runs whose answer still counts.
    bool running() const { return m_running; }

private:
    LoadGeneration m_generation;
    bool m_running = false;
};

} // namespace pos::app
