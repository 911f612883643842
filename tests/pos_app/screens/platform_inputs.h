// A device that has a camera, or only the Windows tills' keyboard, mouse and touch.
#pragma once

#include "pos_hardware/platform_info.h"

#include <set>

namespace pos::test {

class Inputs : public hw::PlatformInfo {
public:
    explicit Inputs(bool camera) : m_camera(camera) {}
    std::set<hw::InputCapability> inputs() const override
    {
        if (m_camera)
            return {hw::InputCapability::keyboard, hw::InputCapability::camera};
        return {hw::InputCapability::keyboard, hw::InputCapability::mouse,
                hw::InputCapability::touch};
    }

private:
    bool m_camera;
};

} // namespace pos::test
