// Runs GoogleTest inside a QGuiApplication on the offscreen platform, so painting and text
// layout work without a display.
#include "pos_app/platform/pooled_threads.h"

#include <QGuiApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pos::app::endPooledThreads();
    return result;
}
