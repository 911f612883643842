// Reading a staff member's stored permission list.
#include "pos_app/pos/permission.h"

#include "pos_core/json_text.h"

#include <nlohmann/json.hpp>

namespace pos::app::permission {

std::set<std::string> permissionSet(const std::string& stored)
{
    std::set<std::string> permissions;
    const auto list = core::parseJson(stored);
    if (!list.is_array())
        return permissions;
    // Passes over entries of other types instead of refusing the list: ["sales.void", 7,
    // "sales.void"] gives a set of one. Texts are kept exactly as stored, case included.
    for (const auto& entry : list) {
        if (entry.is_string())
            permissions.insert(entry.get<std::string>());
    }
    return permissions;
}

} // namespace pos::app::permission
