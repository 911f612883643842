// What tests of server calls share: the failure a call ended with, and waiting for the event
// loop to reach a state.
#pragma once

#include "pos_app/api/api_exception.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace pos::test {

// Runs the call to its end and returns the ApiException it failed with.
template <typename T>
app::ApiException failureOf(QCoro::Task<T>&& call)
{
    try {
        awaitTask(std::move(call));
    } catch (const app::ApiException& error) {
        return error;
    }
    throw std::logic_error("the call succeeded");
}

// Lets the event loop run (deferred deletions included) until `done` holds or `limit` passes.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

} // namespace pos::test
