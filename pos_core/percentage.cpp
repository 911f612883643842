// Writes percentages in the language's decimal sign.
#include "pos_core/percentage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pos::core {

std::string formatPercentage(double percent, const MoneyFormat& format)
{
    if (!std::isfinite(percent))
        return {};
    // Tenths as a whole number: no locale of the C library decides the sign written.
    constexpr double mostTenths = 1e13;
    const double tenths = std::clamp(std::round(percent * 10), -mostTenths, mostTenths);
    const auto magnitude = static_cast<std::int64_t>(std::abs(tenths));
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += format.decimal;
    text += static_cast<char>('0' + magnitude % 10);
    text += '%';
    return text;
}

std::string formatPercentage(double percent)
{
    return formatPercentage(percent, MoneyFormat::current());
}

} // namespace pos::core
