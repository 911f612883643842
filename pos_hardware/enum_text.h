// The text form shared by the hardware enums: "TypeName.valueName".
#pragma once

#include <string>
#include <string_view>

namespace pos::hw {

inline std::string enumText(std::string_view typeName, std::string_view valueName)
{
    std::string text(typeName);
    text += '.';
    text += valueName;
    return text;
}

} // namespace pos::hw
