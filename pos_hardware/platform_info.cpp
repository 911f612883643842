// Names and text forms of the input capabilities.
#include "pos_hardware/platform_info.h"

#include "pos_hardware/enum_text.h"

#include <array>

namespace pos::hw {

std::string_view capabilityName(InputCapability capability)
{
    static constexpr std::array<std::string_view, 4> names{"keyboard", "mouse", "touch", "camera"};
    return names.at(static_cast<std::size_t>(capability));
}

std::string toString(InputCapability capability)
{
    return enumText("InputCapability", capabilityName(capability));
}

} // namespace pos::hw
