#include "pos_app/pos/activation_context.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/src/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace pos::app {

namespace {

// The epoch comes from the server: a value that no 64-bit integer holds is refused rather
// than wrapped or converted with undefined behaviour.
std::int64_t truncatedEpoch(const nlohmann::ordered_json& epoch)
{
    constexpr double limit = 9'223'372'036'854'775'808.0; // 2^63
    if (epoch.is_number_unsigned() && epoch.get<std::uint64_t>() <= INT64_MAX)
        return static_cast<std::int64_t>(epoch.get<std::uint64_t>());
    if (epoch.is_number_integer() && !epoch.is_number_unsigned())
        return epoch.get<std::int64_t>();
    if (epoch.is_number_float()) {
        const double whole = std::trunc(epoch.get<double>());
        if (whole >= -limit && whole < limit)
            return static_cast<std::int64_t>(whole);
    }
    throw std::runtime_error("The stored activation has no epoch");
}

} // namespace

ActivationContext ActivationContext::of(SqliteConnection& connection)
{
    const auto activation = DeviceValueAccess::jsonValue(connection, DeviceKeys::activation);
    if (!activation || !activation->is_object())
        throw core::StateError("This device does not hold a register.");
    const auto id = activation->find("id");
    const auto epoch = activation->find("epoch");
    if (id == activation->end() || !id->is_string())
        throw std::runtime_error("The stored activation has no id");
    if (epoch == activation->end())
        throw std::runtime_error("The stored activation has no epoch");
    return ActivationContext{id->get<std::string>(), truncatedEpoch(*epoch)};
}

QCoro::Task<ActivationContext> ActivationContext::of(AppDatabase& database)
{
    co_return co_await database.run([](SqliteConnection& connection) { return of(connection); });
}

} // namespace pos::app
