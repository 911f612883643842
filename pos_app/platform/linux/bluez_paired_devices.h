// The paired Bluetooth devices as the Linux Bluetooth daemon lists them on the bus.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"

#include <QDBusConnection>

#include <vector>

namespace pos::app {

// Every object with a paired device interface, in the daemon's order; named by its alias, else
// its name, else its address. Nothing when the daemon does not answer or answers in another shape.
QCoro::Task<std::vector<BluetoothDeviceInfo>> bluezPairedDevices(QDBusConnection bus);

} // namespace pos::app
