// The window channel answered by the real main window, with its placement in a settings file.
#include "runner/window/main_window.h"
#include "runner/window/window_channel.h"

#include "pos_app/platform/desktop_window.h"
#include "pos_app/platform/placement_store.h"
#include "tests/support/await_task.h"
#include "tests/support/temp_data_folder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace pos::app {
namespace {

using test::awaitTask;

// The window is built on first use, not in a SetUp, so a test can write the settings file or
// create the customer display beforehand.
class WindowChannelTest : public testing::Test {
protected:
    QString settingsFile() const
    {
        return QString::fromStdString(m_folder.file("placement.ini").string());
    }
    PlacementStore& store()
    {
        if (!m_store)
            m_store = std::make_unique<PlacementStore>(settingsFile());
        return *m_store;
    }
    // The store has to exist before the window, and the window before the channel that answers for
    // it. The placement is restored before the window shows. The lambda reads `m_display` each
    // time it is called, so a display that a test creates later is found as well.
    MainWindow& window()
    {
        if (!m_window) {
            m_window = std::make_unique<MainWindow>(store(), [this] { return m_display.get(); });
            m_channel = std::make_unique<WindowChannel>(m_channels, *m_window);
            m_window->restorePlacement();
            m_window->showPlaced();
        }
        return *m_window;
    }
    // Builds the window first, because without it no channel would be there to answer, then waits
    // for the result. A failed call throws out of here, which `failure()` relies on.
    ChannelValue call(const char* method, ChannelValue argument = nullptr)
    {
        window();
        return awaitTask(m_channels.invoke(DesktopWindow::channelName, QString::fromLatin1(method),
                                           std::move(argument)));
    }
    // Turns the expected exception into a value to check. When the call succeeds, ADD_FAILURE
    // marks the test as failed, and the exception returned only lets the caller's checks go on.
    MethodChannelException failure(const char* method, ChannelValue argument = nullptr)
    {
        try {
            call(method, std::move(argument));
        } catch (const MethodChannelException& error) {
            return error;
        }
        ADD_FAILURE() << method << " did not fail";
        return MethodChannelException(MethodFailure::error, {});
    }
    bool stored() const { return std::filesystem::exists(m_folder.file("placement.ini")); }

    // Members are destroyed in reverse order: the channel goes before the window it was given, the
    // window before its store, and the folder last.
    test::TempDataFolder m_folder;
    MethodChannels m_channels;
    std::unique_ptr<QWidget> m_display;
    std::unique_ptr<PlacementStore> m_store;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<WindowChannel> m_channel;
};

TEST_F(WindowChannelTest, FullScreenChangesOnlyWithABooleanAndIsStoredOncePerChange)
{
    // Values close to a boolean: text, null and the number 1 are all refused, without conversion.
    for (const ChannelValue& bad : {ChannelValue("true"), ChannelValue(nullptr), ChannelValue(1)}) {
        SCOPED_TRACE(bad.dump());
        const auto error = failure("setFullScreen", bad);
        EXPECT_EQ(error.failure(), MethodFailure::error);
        EXPECT_EQ(error.code(), "bad_arguments");
        EXPECT_EQ(error.message(), "");
    }
    // Neither showing the window nor a refused call may write the settings file.
    EXPECT_FALSE(stored());
    EXPECT_FALSE(window().isFullScreen());

    const QRect before = window().geometry();
    EXPECT_EQ(before, QRect(320, 180, 1280, 720)) << "centred on the first screen";
    // The answer is the state after the call, so `false` further down means that full screen was
    // left, not that the call failed.
    EXPECT_EQ(call("setFullScreen", true), true);
    EXPECT_TRUE(window().isFullScreen());
    ASSERT_TRUE(stored());
    EXPECT_TRUE(PlacementStore(settingsFile()).fullScreen());

    // With the file gone, its absence after the next call proves that nothing was written.
    std::filesystem::remove(m_folder.file("placement.ini"));
    EXPECT_EQ(call("setFullScreen", true), true);
    EXPECT_FALSE(stored()) << "the same state again writes nothing";
    EXPECT_EQ(call("isFullScreen"), true);

    EXPECT_EQ(call("setFullScreen", false), false);
    EXPECT_FALSE(window().isFullScreen());
    EXPECT_EQ(window().geometry(), before) << "back where it was";
    EXPECT_FALSE(PlacementStore(settingsFile()).fullScreen());
}

TEST_F(WindowChannelTest, RestoredFullScreenIsReportedBeforeAnyCall)
{
    WindowPlacement placement;
    placement.normal = {40, 30, 1000, 650};
    // Has to come before the first `call()`, which builds the window and restores this record.
    PlacementStore(settingsFile()).save(placement, true);
    EXPECT_EQ(call("isFullScreen"), true);
    EXPECT_TRUE(window().isFullScreen());

    EXPECT_EQ(call("setFullScreen", false), false);
    EXPECT_EQ(window().geometry(), placement.normal) << "leaving returns to the stored placement";
}

TEST_F(WindowChannelTest, CustomerDisplayIsPlacedOnlyOnceItExists)
{
    // No display exists yet, so the lambda given to the window returns null and the answer is
    // "none".
    EXPECT_EQ(call("showCustomerDisplay", "Kundenanzeige"), "none");

    m_display = std::make_unique<QWidget>();
    m_display->setWindowTitle("Customer display");
    // A title that is no text, or an empty one, leaves the title as it is.
    for (const ChannelValue& title : {ChannelValue(42), ChannelValue(nullptr), ChannelValue("")}) {
        SCOPED_TRACE(title.dump());
        EXPECT_EQ(call("showCustomerDisplay", title), "second_monitor");
        EXPECT_EQ(m_display->windowTitle(), "Customer display");
    }
    EXPECT_TRUE(m_display->isVisible());
    // Showing the display must not take the focus from the main window.
    EXPECT_TRUE(m_display->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(m_display->windowFlags() & Qt::FramelessWindowHint);
    // The second of the three screens set up in runner_test_main.cpp: it starts at x = 1920 and
    // measures 1280 x 1024.
    EXPECT_EQ(m_display->geometry(), QRect(1920, 0, 1280, 1024)) << "all of the middle screen";

    EXPECT_EQ(call("showCustomerDisplay", "Kundenanzeige"), "second_monitor");
    EXPECT_EQ(m_display->windowTitle(), "Kundenanzeige");
}

// Three screens: the display takes the first one that the main window is not on.
TEST_F(WindowChannelTest, CustomerDisplayAvoidsTheMainWindowsScreen)
{
    WindowPlacement onMiddle;
    // x = 2000 to 2999 lies on the middle screen, which spans 1920 to 3199, so the first other
    // screen is the left one at (0, 0).
    onMiddle.normal = {2000, 100, 1000, 700};
    PlacementStore(settingsFile()).save(onMiddle, false);
    m_display = std::make_unique<QWidget>();
    EXPECT_EQ(call("showCustomerDisplay", nullptr), "second_monitor");
    EXPECT_EQ(window().geometry(), onMiddle.normal);
    EXPECT_EQ(m_display->geometry(), QRect(0, 0, 1920, 1080));
}

TEST_F(WindowChannelTest, CloseAnswersFirstThenClosesAndStoresThePlacement)
{
    window().setGeometry(50, 60, 1000, 650);
    QSignalSpy closed(&window(), &MainWindow::closed);
    EXPECT_EQ(call("close"), true);
    // The window may close only after the answer has been delivered, so the signal is still
    // missing here and is waited for on the next line.
    EXPECT_EQ(closed.count(), 0) << "the answer goes out before the window";
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_FALSE(window().isVisible());

    // Read through a new store, so the check sees the file and not what the window's own store
    // holds.
    const auto record = WindowPlacement::decode(*PlacementStore(settingsFile()).placement());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->normal, QRect(50, 60, 1000, 650));
    EXPECT_EQ(record->showCmd, WindowPlacement::showNormal);
}

TEST_F(WindowChannelTest, MinimizeAndUnknownMethods)
{
    EXPECT_EQ(call("minimize"), true);
    EXPECT_TRUE(window().isMinimized());
    // Method names are matched by exact case, and an unknown one is reported as not implemented
    // rather than as an error of the call.
    for (const char* method : {"maximize", "SetFullScreen", "isfullscreen"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(failure(method).failure(), MethodFailure::notImplemented);
    }
}

} // namespace
} // namespace pos::app
