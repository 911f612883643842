/*
 * Runs the GoogleMock tests inside a Qt application and ends the pooled threads while that
 * application still exists; a requested child mode returns before any test starts.
 */
#include "pos_app/platform/pooled_threads.h"
#include "tests/support/child_process.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto exitCode = pos::test::runChildModeIfAsked(argc, argv))
        return *exitCode;
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pos::app::endPooledThreads();
    return result;
}
