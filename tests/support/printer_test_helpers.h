// What the printer tests share: the status request's bytes, a failure awaited, and a few turns
// of the event loop for the far end to read what was sent.
#pragma once

#include "pos_hardware/hardware_exception.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>

namespace pos::test {

inline const QByteArray statusRequest("\x10\x04\x04", 3);

// Runs the task to its end and gives the HardwareException it ended with.
template <class T>
hw::HardwareException hardwareFailureOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const hw::HardwareException& failure) {
        return failure;
    }
    ADD_FAILURE() << "no HardwareException";
    return hw::HardwareException(hw::HardwareFailure::unsupported, QStringLiteral("none"));
}

// For checks that something did not happen: enough turns for a loopback peer to see it.
inline void turnEventLoop()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace pos::test
