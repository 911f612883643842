// Runs the runner's tests in a QApplication on the offscreen platform with three screens side by
// side, so placement and the customer display's screen can be seen without a display.
#include "pos_app/platform/pooled_threads.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    QTemporaryFile screens;
    if (!screens.open())
        return 2;
    screens.write(R"({"windowFrameMargins": false, "screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080},
        {"name": "middle", "x": 1920, "y": 0, "width": 1280, "height": 1024},
        {"name": "right", "x": 3200, "y": 0, "width": 1024, "height": 768}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    pos::app::endPooledThreads();
    return result;
}
