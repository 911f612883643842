// Amounts and texts of the ledger's answers.
#include "pos_app/manager/ledger_values.h"

#include "pos_core/errors.h"
#include "pos_core/json_number.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pos::app {

// Reads single fields of a server object for the ledger's loaders. Amounts are strict, and a
// missing key and an unusable value end in the same error; texts are lenient and fall back to
// empty.
std::int64_t minorUnits(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found != object.end())
        if (const auto amount = core::truncatedInt(*found))
            return *amount;
    throw core::TypeError(std::string("\"") + key + "\" is not an amount");
}

QString fieldText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    // Other values are written as JSON text, so the number 42 becomes "42" and true becomes
    // "true".
    return QString::fromStdString(found->dump());
}

bool isSet(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && !found->is_null();
}

} // namespace pos::app
