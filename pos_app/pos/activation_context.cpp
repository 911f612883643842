// Reading the register activation from the device values, on a held connection or as a job.
#include "pos_app/pos/activation_context.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/json_number.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {

ActivationContext ActivationContext::of(SqliteConnection& connection)
{
    const auto activation = DeviceValueAccess::jsonValue(connection, DeviceKeys::activation);
    if (!activation || !activation->is_object())
        throw core::StateError("This device does not hold a register.");
    const auto id = activation->find("id");
    const auto epoch = activation->find("epoch");
    if (id == activation->end() || !id->is_string())
        throw std::runtime_error("The stored activation has no id");
    // The epoch comes from the server: a value that no 64-bit integer holds is refused like a
    // missing one.
    const auto truncated = epoch == activation->end() ? std::nullopt : core::truncatedInt(*epoch);
    if (!truncated)
        throw std::runtime_error("The stored activation has no epoch");
    return ActivationContext{id->get<std::string>(), *truncated};
}

QCoro::Task<ActivationContext> ActivationContext::of(AppDatabase& database)
{
    co_return co_await database.run([](SqliteConnection& connection) { return of(connection); });
}

} // namespace pos::app
