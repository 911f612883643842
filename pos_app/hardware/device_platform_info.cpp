// The inputs of the desktop till, with the camera found through the multimedia devices.
#include "pos_app/hardware/device_platform_info.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QCameraDevice>
#include <QMediaDevices>
#endif

namespace pos::app {

std::set<hw::InputCapability> DevicePlatformInfo::inputs() const
{
    std::set<hw::InputCapability> inputs{hw::InputCapability::keyboard, hw::InputCapability::mouse,
                                         hw::InputCapability::touch};
    if (m_camera)
        inputs.insert(hw::InputCapability::camera);
    return inputs;
}

bool videoInputPresent()
{
#ifdef Q_OS_WIN
    return false;
#else
    return !QMediaDevices::videoInputs().isEmpty();
#endif
}

} // namespace pos::app
