// What kinds of input the device offers.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace pos::hw {

enum class InputCapability { keyboard, mouse, touch, camera };

std::string_view capabilityName(InputCapability capability);
std::string toString(InputCapability capability); // "InputCapability.camera"

class PlatformInfo {
public:
    virtual ~PlatformInfo() = default;

    virtual std::set<InputCapability> inputs() const = 0;
};

} // namespace pos::hw
