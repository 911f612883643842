// The inputs of the desktop till.
#pragma once

#include "pos_hardware/platform_info.h"

namespace pos::app {

// Keyboard, mouse and touch, whatever is attached, and the camera when one was found.
class DevicePlatformInfo : public hw::PlatformInfo {
public:
    explicit DevicePlatformInfo(bool camera) : m_camera(camera) {}

    std::set<hw::InputCapability> inputs() const override;

private:
    bool m_camera;
};

// Whether the system lists a video input. Windows tills scan with keyboard-wedge scanners only,
// so there it is always false.
bool videoInputPresent();

} // namespace pos::app
