// The hardware settings as app-wide state, and the desktop objects made from them: the window
// channel, the customer display, start with the operating system and the platform's inputs.
#pragma once

#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/platform/customer_display_window.h"
#include "pos_app/platform/desktop_window.h"
#include "pos_app/platform/method_channel.h"
#include "pos_app/platform/secondary_windows.h"
#include "pos_app/platform/start_with_windows.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/task_queue.h"
#include "pos_hardware/customer_display.h"
#include "pos_hardware/platform_info.h"

#include <memory>

namespace pos::app {

class AppDatabase;

// Loads the settings from the device value "hardware" and saves them back.
class HardwareSettingsNotifier : public AsyncNotifier<HardwareSettings> {
public:
    // Read again whenever the services are rebuilt. Stored text that is not a settings object
    // is the error state; it stays stored until the next save overwrites it.
    QCoro::Task<HardwareSettings> build() override;
    // Writes the record, then publishes it (also over an error state). Saves run one after
    // another in call order, so the record called last is the one left stored and published.
    // A failed write reaches the caller and leaves the state as it was.
    QCoro::Task<> save(HardwareSettings settings);
    // Applies `change` to the newest record, in turn with the saves: the record every save and
    // update asked for before it has left stored. Two switches flipped one right after the other
    // therefore both stay flipped, where saving the record each one saw would undo the first. A
    // stored record that cannot be read fails the update and stays as it is.
    QCoro::Task<> update(HardwareSettingsChanges change);

private:
    QCoro::Task<> store(const Ref& self, AppDatabase& database, HardwareSettings settings);

    TaskQueue m_saves;
};

extern const AsyncNotifierProvider<HardwareSettingsNotifier> hardwareSettingsProvider;

// The process's method channels: the runner answers the window channel on them, and each
// secondary window has its own.
extern const Provider<std::shared_ptr<MethodChannels>> methodChannelsProvider;
// The program's code for a new secondary window, as its own entry point would run it. The
// application root replaces it with the one that runs the customer display; this default starts
// nothing, so such a window never answers.
extern const Provider<SecondaryWindows::Start> secondaryWindowStartProvider;
// The process's secondary windows; they keep the channels they answer on alive.
extern const Provider<std::shared_ptr<SecondaryWindows>> secondaryWindowsProvider;
// How the customer display waits between two pings while it opens (the timers), and where it
// reports its first failure (the app log).
extern const Provider<WindowCustomerDisplay::Delay> displayPingDelayProvider;
extern const Provider<WindowCustomerDisplay::Log> displayLogProvider;

extern const Provider<std::shared_ptr<const StartWithWindows>> startWithWindowsProvider;
extern const Provider<DesktopWindow> desktopWindowProvider;
// The one display window, titled in the operating system's language (not the app's chosen one).
extern const Provider<std::shared_ptr<WindowCustomerDisplay>> windowCustomerDisplayProvider;
// The window display while the settings' customer display flag is on; none while it is off or
// the settings are not loaded. Changes only with the flag.
extern const Provider<std::shared_ptr<hw::CustomerDisplay>> customerDisplayProvider;
extern const Provider<std::shared_ptr<const hw::PlatformInfo>> platformInfoProvider;

} // namespace pos::app
