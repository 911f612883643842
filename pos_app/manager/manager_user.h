// The signed-in manager or owner as the server describes them.
#pragma once

#include "pos_core/staff_role.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace pos::app {

struct ManagerUser {
    std::string id;
    std::string name;
    std::string email;
    std::vector<std::string> roles; // server role names; the first one decides the home

    // The first role, the one that decides the home; `other` when there is none.
    core::StaffRole role() const;

    // "id", "name" and "email" are required texts; "roles" absent or null is empty and its
    // entries are taken in their text form. A BadRow otherwise.
    static ManagerUser fromJson(const nlohmann::ordered_json& user);

    bool operator==(const ManagerUser&) const = default;
};

} // namespace pos::app
