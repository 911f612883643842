// What tests of server calls share: the failure a call ended with, and waiting for the event
// loop to reach a state.
#pragma once

#include "pos_app/api/api_exception.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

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

// Runs the event loop (deferred deletions included) until `done` holds. It sets no time limit of
// its own: a state that never comes is a hang, which the test's CTest timeout ends.
inline void processEventsUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop (deferred deletions included) until the object is destroyed.
inline void waitUntilDestroyed(QObject* object)
{
    QEventLoop loop;
    QObject::connect(object, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace pos::test
