// Reading a JSON number as a 64-bit integer, refusing one that does not fit.
#include "pos_core/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace pos::core {

std::optional<std::int64_t> truncatedInt(const Json& value)
{
    constexpr double limit = 9'223'372'036'854'775'808.0; // 2^63
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= INT64_MAX)
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        // -2^63 itself is left out: it is also what every whole number written just past it
        // (-9223372036854775809 and on) reads as, and such a number must not be rounded in.
        if (whole > -limit && whole < limit) // false for NaN as well
            return static_cast<std::int64_t>(whole);
    }
    return std::nullopt;
}

} // namespace pos::core
