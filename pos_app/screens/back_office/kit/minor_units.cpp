// Reading whole numbers of server answers.
#include "pos_app/screens/back_office/kit/minor_units.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace pos::app {

// Turns a JSON number into a signed 64-bit whole number. figureOf builds on minorUnits, counting
// null as 0 and raising a type error naming the key where minorUnits answers none.
std::optional<std::int64_t> minorUnits(const Json& value)
{
    // The library counts unsigned numbers as integers too, so they are kept out here and get their
    // range check below.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto amount = value.get<std::uint64_t>();
        if (amount > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(amount);
    }
    if (!value.is_number_float())
        return std::nullopt;
    // 12.9 becomes 12 and -12.9 becomes -12; the range test then sees the very value that is cast.
    const double cut = std::trunc(value.get<double>());
    // 2^63 is the first double past the range; NaN fails both tests.
    if (!(cut >= -9223372036854775808.0 && cut < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(cut);
}

std::int64_t figureOf(const Json& object, const char* key)
{
    const Json& value = memberOf(object, key);
    if (value.is_null())
        return 0;
    if (const auto figure = minorUnits(value))
        return *figure;
    throw core::TypeError(std::string("\"") + key + "\" is no number");
}

} // namespace pos::app
