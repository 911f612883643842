#include "tests/support/child_process.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto exitCode = pos::test::runChildModeIfAsked(argc, argv))
        return *exitCode;
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Pooled threads (PIN checks, print queues, camera frames) end before the exit handlers
    // free OpenSSL's per-thread state, not after them: that would free it twice.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
