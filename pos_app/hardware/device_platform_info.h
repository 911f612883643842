// The inputs of the desktop till.
#pragma once

#include "pos_hardware/platform_info.h"

namespace pos::app {

// Keyboard, mouse and touch, whatever is attached; never a camera.
class DevicePlatformInfo : public hw::PlatformInfo {
public:
    std::set<hw::InputCapability> inputs() const override
    {
        return {hw::InputCapability::keyboard, hw::InputCapability::mouse,
                hw::InputCapability::touch};
    }
};

} // namespace pos::app
