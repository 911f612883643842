// Screen and start-up on real settings in a database, a real start-up entry in a private
// configuration folder, and the customer display opened in a real second window that the
// runner's main window places.
#include "pos_app/platform/placement_store.h"
#include "pos_app/platform/start_with_windows.h"
#include "pos_app/screens/customer_display/customer_display_screen.h"
#include "pos_app/screens/hardware/display_settings_screen.h"
#include "pos_app/state/hardware_state.h"
#include "runner/window/main_window.h"
#include "runner/window/window_channel.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/environment_override.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::StartWithWindows;

// Joins the real parts that a switch on the screen reaches: the stored settings, the start-up
// entry, the second window and the runner's main window. A test calls placeRunner before it opens
// the screen when the display is to be placed, and leaves it out to see the channel fail.
class DisplaySettingsTest : public StateTest {
protected:
    DisplaySettingsTest()
    {
        // Set before any test body runs, so start-up entries are read and written in the temporary
        // folder and not among those of the person running the tests.
        environment.set("XDG_CONFIG_HOME", m_config.path().toUtf8().constData());
        // Each second window that is opened gets the customer display's code started in it at
        // once, so its pings are answered.
        providers.overrideWith(app::secondaryWindowStartProvider,
                               app::Provider<app::SecondaryWindows::Start>([](app::Ref) {
                                   return app::SecondaryWindows::Start(
                                       [](app::SecondaryWindow& secondary) {
                                           app::runCustomerDisplayIfAsked(secondary);
                                       });
                               }));
    }

    // The main window that answers the window channel, as the program runs it.
    void placeRunner()
    {
        m_store = std::make_unique<app::PlacementStore>(m_config.filePath("placement.ini"));
        // The display window is looked up each time the runner asks, because none exists yet when
        // the runner is made. Null tells the runner that there is no window to place.
        m_runner = std::make_unique<app::MainWindow>(*m_store, [this]() -> QWidget* {
            app::SecondaryWindow* display = providers.read(app::secondaryWindowsProvider)->first();
            return display ? &display->widget() : nullptr;
        });
        // From here on calls on the window channel are answered by the main window. It refers to
        // the runner, so it is declared after it and destroyed first.
        m_channel = std::make_unique<app::WindowChannel>(
            *providers.read(app::methodChannelsProvider), *m_runner);
    }
    void show()
    {
        // The page shows no switches until the settings are read, so a click made earlier would
        // have nothing to hit.
        settled(app::hardwareSettingsProvider);
        window.hold(new app::DisplaySettingsScreen(providers));
    }

    // A switch that is not on the page also counts as off, so a false answer alone does not prove
    // that the switch is shown.
    bool checked(const char* name)
    {
        auto* button = window.find<QAbstractButton>(QString::fromLatin1(name));
        return button && button->isChecked();
    }
    std::optional<QString> note() { return window.text(QStringLiteral("customer-display-note")); }
    // Waits for the note and then compares once more, because the wait can also end with the text
    // never having come.
    bool noteBecomes(const QString& text)
    {
        processEventsUntil([&] { return note() == text; });
        return note() == text;
    }
    // Read from the database and not from the provider, so it shows what would still be there
    // after a restart.
    HardwareSettings stored() { return HardwareSettings::fromJson(deviceJson("hardware")); }
    const StartWithWindows& startUp() { return *providers.read(app::startWithWindowsProvider); }

    EnvironmentOverride environment;
    EnglishLocale locale;
    app::AppLocalizations l = english();
    ScreenWindow window;

private:
    QTemporaryDir m_config;
    std::unique_ptr<app::PlacementStore> m_store;
    std::unique_ptr<app::MainWindow> m_runner;
    std::unique_ptr<app::WindowChannel> m_channel;
};

// The second switch is clicked while the first one's change is still on its way. If each change
// wrote back the whole settings as the page last saw them, the later one would turn touch mode off
// again.
TEST_F(DisplaySettingsTest, TouchModeAndTheDisplaySwitchedTogetherBothStayOn)
{
    placeRunner();
    show();
    window.click(QStringLiteral("touch-mode"));
    window.click(QStringLiteral("customer-display")); // before touch mode is stored
    EXPECT_TRUE(waitFor(app::hardwareSettingsProvider, [](const HardwareSettings& settings) {
        return settings.touchMode && settings.customerDisplay;
    }));
    EXPECT_TRUE(stored().touchMode);
    EXPECT_TRUE(stored().customerDisplay);
    EXPECT_TRUE(checked("touch-mode"));
    EXPECT_TRUE(checked("customer-display"));
    EXPECT_TRUE(noteBecomes(l.customerDisplaySameMonitor()));
}

TEST_F(DisplaySettingsTest, OnOneMonitorTheDisplayIsStoredOnWithTheSameMonitorNote)
{
    // The expected note depends on there being one monitor, so a run with more ends here instead
    // of failing later with a misleading text.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    placeRunner();
    show();
    EXPECT_FALSE(checked("customer-display"));
    EXPECT_EQ(note(), std::nullopt);

    window.click(QStringLiteral("customer-display"));
    ASSERT_TRUE(noteBecomes(l.customerDisplaySameMonitor()));
    EXPECT_TRUE(stored().customerDisplay);
    EXPECT_TRUE(checked("customer-display"));
    auto* display = providers.read(app::secondaryWindowsProvider)->first();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->widget().isVisible());

    // Off clears the note; on again opens nothing new and notes the same.
    window.click(QStringLiteral("customer-display"));
    // The click returns before the change is stored, so the setting is awaited before the note and
    // the database are looked at.
    ASSERT_TRUE(waitFor(app::hardwareSettingsProvider, [](const HardwareSettings& settings) {
        return !settings.customerDisplay;
    }));
    EXPECT_EQ(note(), std::nullopt);
    EXPECT_FALSE(stored().customerDisplay);
    window.click(QStringLiteral("customer-display"));
    EXPECT_EQ(note(), std::nullopt); // cleared while the switch-on runs
    EXPECT_TRUE(noteBecomes(l.customerDisplaySameMonitor()));
}

TEST_F(DisplaySettingsTest, TheNoteIsHiddenWhileTheDisplayIsOffElsewhere)
{
    placeRunner();
    show();
    window.click(QStringLiteral("customer-display"));
    ASSERT_TRUE(noteBecomes(l.customerDisplaySameMonitor()));
    // Changes the setting past the page's own switch, as another part of the program would. The
    // page has to follow the stored setting and not only its own clicks.
    auto& settings = providers.notifier(app::hardwareSettingsProvider);
    awaitTask(settings.update({.customerDisplay = false}));
    QCoreApplication::processEvents();
    EXPECT_EQ(note(), std::nullopt);
    EXPECT_FALSE(checked("customer-display"));
    awaitTask(settings.update({.customerDisplay = true}));
    EXPECT_TRUE(noteBecomes(l.customerDisplaySameMonitor()));
}

// The setting says what the user wants, not whether it worked: a display that cannot be placed
// gives a note, and the switch and the stored value stay on.
TEST_F(DisplaySettingsTest, AWindowChannelThatFailsGivesTheUnavailableNoteAndStaysOn)
{
    show(); // no main window answers the window channel
    window.click(QStringLiteral("customer-display"));
    EXPECT_TRUE(noteBecomes(l.customerDisplayUnavailable()));
    EXPECT_TRUE(stored().customerDisplay);
    EXPECT_TRUE(checked("customer-display"));
}

TEST_F(DisplaySettingsTest, TheStartUpSwitchReadsAndWritesTheEntryOfThisProgram)
{
    // The entry has this program's name but another program's path. The switch compares the
    // command as well, so it reads as off.
    StartWithWindows(StartWithWindows::appName, QStringLiteral("/opt/other/RovalenPOS")).enable();
    show();
    EXPECT_FALSE(checked("start-with-windows")); // an entry for another program

    window.click(QStringLiteral("start-with-windows"));
    EXPECT_TRUE(checked("start-with-windows"));
    // Switching on replaces the other program's entry, so what is read back is exactly this
    // program's command.
    EXPECT_EQ(startUp().read(), startUp().command());
    EXPECT_EQ(window.text(QStringLiteral("start-with-windows-failure")), std::nullopt);

    window.click(QStringLiteral("start-with-windows"));
    EXPECT_FALSE(checked("start-with-windows"));
    // Switching off removes the entry altogether instead of leaving an empty one.
    EXPECT_EQ(startUp().read(), std::nullopt);
}

TEST_F(DisplaySettingsTest, AStartUpEntryThatCannotBeWrittenLeavesTheSwitchAndSaysWhy)
{
    // A folder in the entry's place: refused even to root, who may write anywhere else.
    ASSERT_TRUE(QDir().mkpath(StartWithWindows::entryFile()));
    show();
    window.click(QStringLiteral("start-with-windows"));
    // The switch shows what the entry really is, so it goes back to off when the writing fails,
    // and the text under it joins a general sentence with the reason.
    EXPECT_FALSE(checked("start-with-windows"));
    EXPECT_EQ(window.text(QStringLiteral("start-with-windows-failure")),
              QStringLiteral("The start-up setting could not be changed: The start-up entry could "
                             "not be written"));
}

TEST_F(DisplaySettingsTest, OnlyASpinnerShowsUntilTheSettingsAreRead)
{
    // Valid JSON, but a list where the settings are kept as an object, so there is nothing to fill
    // the switches from.
    awaitTask(app::DeviceValueAccess::setValue(db(), "hardware", "[]"));
    // The provider may already hold settings read earlier; it has to read the changed row anew.
    providers.invalidate(app::hardwareSettingsProvider);
    // Not through show(), which first waits for settings that this row cannot give.
    window.hold(new app::DisplaySettingsScreen(providers));
    // Waits until the reading has ended, so the checks below are about a page whose settings could
    // not be read and not about one still loading.
    processEventsUntil([&] { return !providers.read(app::hardwareSettingsProvider).isLoading(); });
    EXPECT_FALSE(window.shown(QStringLiteral("touch-mode")));
    EXPECT_FALSE(window.shown(QStringLiteral("start-with-windows")));
    EXPECT_TRUE(window.find<app::ThemedText>(QStringLiteral("settings-page-title")));
}

} // namespace
} // namespace pos::test
