// Helpers of the API client tests.
#pragma once

#include "pos_app/api/api_exception.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QEventLoop>
#include <QObject>

#include <stdexcept>

namespace pos::app {

// Runs the call to its end and returns the ApiException it failed with.
template <typename T>
ApiException failureOf(QCoro::Task<T>&& call)
{
    try {
        test::awaitTask(std::move(call));
    } catch (const ApiException& error) {
        return error;
    }
    throw std::logic_error("the call succeeded");
}

// Runs the event loop (deferred deletions included) until the object is destroyed.
inline void waitUntilDestroyed(QObject* object)
{
    QEventLoop loop;
    QObject::connect(object, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace pos::app
