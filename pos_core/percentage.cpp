// Writes percentages in the language's decimal sign.
#include "pos_core/percentage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace pos::core {

std::string formatPercentage(double percent, const MoneyFormat& format)
{
    if (!std::isfinite(percent))
        return {};
    // Fixed notation by the C++ library alone: no locale of the C library decides the sign
    // written. The largest double has 309 digits before its point.
    std::array<char, 320> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), percent,
                                       std::chars_format::fixed, 1);
    std::string text(buffer.data(), written.ptr);
    if (text == "-0.0") // a value that rounds to zero has no minus
        text.erase(0, 1);
    std::replace(text.begin(), text.end(), '.', format.decimal);
    return text + '%';
}

std::string formatPercentage(double percent)
{
    return formatPercentage(percent, MoneyFormat::current());
}

} // namespace pos::core
