// Reading the stored business currency, with what is wrong with it named rather than thrown.
#include "pos_app/pos/stored_currency.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// Tries the currency on a default MoneyFormat and throws the result away, keeping only the error's
// text. Only TypeError becomes a fault; any other exception reaches the caller.
std::optional<std::string> currencyFault(const Json& currency)
{
    try {
        static_cast<void>(core::MoneyFormat{}.withCurrency(currency));
    } catch (const core::TypeError& why) {
        return why.what();
    }
    return std::nullopt;
}

StoredCurrency StoredCurrency::read(SqliteConnection& connection)
{
    std::optional<Json> stored;
    try {
        stored = DeviceValueAccess::jsonValue(connection, DeviceKeys::currency);
    } catch (const core::JsonTextError& why) {
        return {nullptr, std::string("not JSON: ") + why.what()};
    }
    // An absent key becomes null here, the same as a stored JSON null, and currencyFault accepts
    // null, so a till without a currency has no fault.
    Json value = stored.value_or(nullptr);
    if (auto fault = currencyFault(value))
        return {nullptr, std::move(fault)};
    return {std::move(value), std::nullopt};
}

} // namespace pos::app
