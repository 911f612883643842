// Runs the UI tests inside a QApplication on the offscreen platform, so widgets lay out and
// paint without a display.
#include "pos_app/platform/pooled_threads.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pos::app::endPooledThreads();
    return result;
}
