// Where the paired Bluetooth printers come from.
#pragma once

#include "pos_app/platform/bluetooth_plugin.h"

#include <memory>
#include <vector>

namespace pos::app {

class BluetoothPort {
public:
    virtual ~BluetoothPort() = default;
    virtual QCoro::Task<std::vector<BluetoothDeviceInfo>> devices() const = 0;
};

// The plug-in's paired devices, unchanged and in its order.
class PluginBluetoothPort : public BluetoothPort {
public:
    explicit PluginBluetoothPort(std::shared_ptr<BluetoothPlugin> plugin)
        : m_plugin(std::move(plugin))
    {
    }
    QCoro::Task<std::vector<BluetoothDeviceInfo>> devices() const override
    {
        return m_plugin->pairedDevices();
    }

private:
    std::shared_ptr<BluetoothPlugin> m_plugin;
};

} // namespace pos::app
