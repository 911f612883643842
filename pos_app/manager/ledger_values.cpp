// Amounts and texts of the ledger's answers.
#include "pos_app/manager/ledger_values.h"

#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace pos::app {

std::int64_t minorUnits(const Json& object, const char* key)
{
    const auto found = object.find(key);
    const auto refused = [key] {
        return core::TypeError(std::string("\"") + key + "\" is not an amount");
    };
    if (found == object.end())
        throw refused();
    if (found->is_number_integer()) {
        if (found->is_number_unsigned() &&
            found->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw refused();
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        const double cut = std::trunc(found->get<double>());
        // 2^63 is the first double past the range; the bounds are exact in a double.
        if (!std::isfinite(cut) || cut >= 9223372036854775808.0 || cut < -9223372036854775808.0)
            throw refused();
        return static_cast<std::int64_t>(cut);
    }
    throw refused();
}

QString fieldText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return QString::fromStdString(found->dump());
}

bool isSet(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && !found->is_null();
}

} // namespace pos::app
