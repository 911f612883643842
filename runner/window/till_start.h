// The program's start: one copy per data folder, the start line, then the main window around
// the application's root view.
#pragma once

#include "pos_app/device/device_identity.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace pos::app {

class Providers;

// The steps before any window: the data folder, the instance lock (a second copy raises the
// first one's window, logs it and ends with 0), the mark for installers, the start line, the
// version and the device identity, waited for at most `identityWait` (through `waitFor`, then
// started without it). The exit code when this process must end here; a start that fails says
// why on the standard error stream and ends with 1.
inline constexpr std::chrono::seconds identityWait{3};
std::optional<int> startTill(const DeviceIdentity::WaitFor& waitFor = &DeviceIdentity::waitReal,
                             DeviceIdentity::Derive derive = &DeviceIdentity::derived);

// The application's root view, made in the one provider container; none or an exception when
// it cannot be made.
using RootViewFactory = std::function<std::unique_ptr<QWidget>(Providers&)>;

// Runs the main window around the root view until it closes: 0, or 1 with a message on the
// standard error stream when the root view cannot be made. Needs a QApplication.
int runMainWindow(const RootViewFactory& makeRootView);

} // namespace pos::app
