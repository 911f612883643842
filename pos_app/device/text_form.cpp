// Text forms of JSON values.
#include "pos_app/device/text_form.h"

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace pos::app {

namespace {

std::string fixedDecimal(double value)
{
    // Shortest round-trip digits in fixed notation: the largest double needs 309 digits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string textForm(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_float())
        return fixedDecimal(value.get<double>());
    return value.dump();
}

} // namespace pos::app
