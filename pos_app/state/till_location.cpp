// Reads the till's location from the device values.
#include "pos_app/state/till_location.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/pos_state.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {

QCoro::Task<std::optional<std::string>> tillLocationId(Providers& providers)
{
    const auto services = co_await awaitData(providers, posServicesProvider);
    const auto location = co_await DeviceValueAccess::jsonValue(services->database(),
                                                                std::string(DeviceKeys::location));
    // An absent location or id is a normal answer, none; a wrong shape is an error. An id that is
    // present but null counts as a wrong shape and fails below.
    if (!location)
        co_return std::nullopt;
    if (!location->is_object())
        throw core::FormatError("The till's location is not an object", "location");
    if (!location->contains("id"))
        co_return std::nullopt;
    // Needs the contains() test above: `location` is const, and the const operator[] of
    // nlohmann::json has undefined behaviour for a missing key.
    const auto& id = (*location)["id"];
    if (!id.is_string())
        throw core::FormatError("The till's location id is not a text", "location.id");
    co_return id.get<std::string>();
}

} // namespace pos::app
