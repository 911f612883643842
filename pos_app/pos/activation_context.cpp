#include "pos_app/pos/activation_context.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/src/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace pos::app {

namespace {

std::int64_t truncatedEpoch(const nlohmann::ordered_json& epoch)
{
    if (epoch.is_number_integer())
        return epoch.get<std::int64_t>();
    if (epoch.is_number_float() && std::isfinite(epoch.get<double>()))
        return static_cast<std::int64_t>(std::trunc(epoch.get<double>()));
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
