#include "pos_app/pos/text_trim.h"

namespace pos::app {

std::string trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

} // namespace pos::app
