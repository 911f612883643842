// Runs GoogleTest inside a QGuiApplication on the offscreen platform, so painting and text
// layout work without a display.
#include <QGuiApplication>
#include <QThreadPool>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Pooled threads (PIN checks, print queues, camera frames) end before the exit handlers
    // free OpenSSL's per-thread state, not after them: that would free it twice.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
