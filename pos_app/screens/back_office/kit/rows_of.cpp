// The rows of a list answer, checked for their form.
#include "pos_app/screens/back_office/kit/rows_of.h"

#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// Takes the rows out of a parsed server answer and throws core::TypeError at the first part with
// the wrong form, so a caller gets whole results or none. rowsOf gives the list that withTextIds
// can then check for ids; objectIn is the lenient one, giving an empty object instead of throwing.
std::vector<Json> rowsOf(const Json& response)
{
    if (!response.is_object())
        throw core::TypeError("a list answer is not an object");
    const auto data = response.find("data");
    if (data == response.end() || data->is_null())
        return {};
    if (!data->is_array())
        throw core::TypeError("a list answer's \"data\" is not a list");
    std::vector<Json> rows;
    rows.reserve(data->size());
    for (const auto& row : *data) {
        if (!row.is_object())
            throw core::TypeError("a row of a list answer is not an object");
        rows.push_back(row);
    }
    return rows;
}

std::vector<Json> withTextIds(std::vector<Json> rows)
{
    for (const Json& row : rows) {
        // No conversion is tried: a numeric id such as 7 throws just as a missing one does.
        const auto id = row.is_object() ? row.find("id") : row.end();
        if (id == row.end() || !id->is_string())
            throw core::TypeError("a row of a list answer has no text \"id\"");
    }
    return rows;
}

Json objectIn(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_object() ? *found : Json::object();
}

Json dataObjectOf(const Json& response)
{
    // Stricter than rowsOf: an absent or null "data" throws here too.
    const auto data = response.is_object() ? response.find("data") : response.end();
    if (data == response.end() || !data->is_object())
        throw core::TypeError("an answer's \"data\" is not an object");
    return *data;
}

} // namespace pos::app
