// The start-up steps and the main window's run.
#include "runner/window/till_start.h"

#include "pos_app/api/request_globals.h"
#include "pos_app/device/device_identity.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/platform/installer_presence.h"
#include "pos_app/platform/instance_lock.h"
#include "pos_app/platform/placement_store.h"
#include "pos_app/platform/running_instance.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/providers.h"
#include "runner/window/main_window.h"
#include "runner/window/till_end.h"
#include "runner/window/window_channel.h"

#include <QApplication>

#ifndef Q_OS_WIN
#include "pos_app/platform/linux/usblp_channel.h"
#endif

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace pos::app {
namespace {

// "start: <version><rest>", the app log's line for a start.
std::string startLine(const std::string& rest)
{
    std::ostringstream line;
    line << "start: " << releaseVersion << rest;
    return line.str();
}

// Returns the exit code, so callers can return the call itself. Writes to standard error because
// the log needs the data folder, which may be what failed.
int cannotStart(const std::string& reason)
{
    std::cerr << "Rovalen+ POS could not start: " << reason << "\n";
    return 1;
}

// A search that fails counts as not found: this copy still has to end.
bool raiseRunningCopy(const AppLog& log)
{
    try {
        return showRunningInstance();
    } catch (const std::exception& error) {
        std::ostringstream line;
        line << "start: the running copy's window could not be searched: " << error.what();
        log.write(line.str());
        return false;
    }
}

} // namespace

std::optional<int> startTill(const DeviceIdentity::WaitFor& waitFor, DeviceIdentity::Derive derive)
{
    std::filesystem::path folder;
    std::optional<InstanceLock> lock;
    try {
        folder = localDataDirectory();
        lock = InstanceLock::acquire(folder);
    } catch (const std::exception& error) {
        return cannotStart(error.what());
    }
    const AppLog log(folder);
    // An empty lock is not a failure: acquire threw nothing, so this copy ends with 0, where an
    // exception above ends with 1.
    if (!lock) {
        const bool found = raiseRunningCopy(log);
        log.write(startLine(found ? " already running; showing it (found)"
                                  : " already running; showing it (not found)"));
        return 0;
    }
    // Comes after the lock check, so a copy that is about to end does not announce itself.
    announceRunningToInstaller();
    log.write(startLine(" (pid " + std::to_string(::getpid()) + ")"));
    setAppVersion(QString::fromLatin1(releaseVersion));
    // Before the first frame rather than raced with it, but never held up by it for long.
    if (!DeviceIdentity::loadWithin(identityWait, std::move(derive), waitFor))
        log.write("start: the device identity was not ready within 3 s; starting without it");
    return std::nullopt;
}

namespace {

int showMainWindow(Providers& providers, const RootViewFactory& makeRootView)
{
    // Declared before the window, which keeps a pointer to it, so it is destroyed after the
    // window.
    PlacementStore store;
    // Looked up on each call, since the display may be opened long after the window is made.
    MainWindow window(store, [&providers]() -> QWidget* {
        SecondaryWindow* display = providers.read(secondaryWindowsProvider)->first();
        return display ? &display->widget() : nullptr;
    });
    // Registered before the view is made, so calls made while the view is built find a handler.
    // Declared after the window, it is unregistered before the window goes.
    const WindowChannel channel(*providers.read(methodChannelsProvider), window);
#ifndef Q_OS_WIN
    // Windows has no native side for USB printers; here the kernel's printer driver is one.
    const UsblpChannel usbPrinters(*providers.read(methodChannelsProvider),
                                   providers.read(timersProvider));
#endif
    std::unique_ptr<QWidget> view;
    // Caught here so that runMainWindow still drops the container and goes through endTill with
    // code 1.
    try {
        view = makeRootView(providers);
    } catch (const std::exception& error) {
        std::ostringstream reason;
        reason << "the main view could not be made: " << error.what();
        return cannotStart(reason.str());
    }
    if (!view)
        return cannotStart("the main view could not be made");
    window.setView(std::move(view));
    window.restorePlacement();
    // Asks to quit explicitly: a customer display still open could otherwise keep the event loop
    // running.
    QObject::connect(&window, &MainWindow::closed, qApp, &QCoreApplication::quit);
    window.showPlaced();
    return QApplication::exec();
}

} // namespace

int runMainWindow(const RootViewFactory& makeRootView)
{
    auto providers = std::make_unique<Providers>();
    const int code = showMainWindow(*providers, makeRootView);
    // The window, whose display lookup refers to the container, is gone by now. The container goes
    // before endTill, because databases it kept open would use up the limit.
    providers.reset();
    // The limit holds for each of the two waits, so this can take about 20 seconds, and it may end
    // the process instead of returning.
    return endTill(code, std::chrono::seconds(10));
}

} // namespace pos::app
