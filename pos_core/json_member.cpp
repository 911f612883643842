// Member lookups that never throw: only an object has members, and each typed reader gives
// none for a value of another type.
#include "pos_core/json_member.h"

#include "pos_core/json_number.h"

#include <nlohmann/json.hpp>

namespace pos::core {

const Json* findMember(const Json& object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json& member(const Json& object, std::string_view key)
{
    static const Json null;
    const Json* found = findMember(object, key);
    return found ? *found : null;
}

std::optional<std::string> textMember(const Json& object, std::string_view key)
{
    const Json* found = findMember(object, key);
    if (!found || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

std::optional<std::int64_t> wholeNumberMember(const Json& object, std::string_view key)
{
    const Json* found = findMember(object, key);
    return found ? truncatedInt(*found) : std::nullopt;
}

bool flagMember(const Json& object, std::string_view key)
{
    const Json* found = findMember(object, key);
    return found && found->is_boolean() && found->get<bool>();
}

} // namespace pos::core
