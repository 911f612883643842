// The business's staff accounts, a new one as it is asked for, and their access history, as the
// back office reads them.
#pragma once

#include "pos_core/staff_role.h"

#include <QDateTime>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct TeamMember {
    std::string id;
    std::string name;
    std::string email;                             // empty when the server has none
    core::StaffRole role = core::StaffRole::other; // `other` when the server has none
    bool suspended = false;
    std::optional<std::string> suspensionReason;
    std::optional<QDateTime> lastActiveAt;
    std::vector<std::string> permissions;

    // "id" and "name" are required texts, "location_ids" must be a list when present; a
    // BadRow otherwise.
    static TeamMember fromJson(const nlohmann::ordered_json& row);
};

struct NewTeamMember {
    std::string name;
    std::string email;
    std::string password;
    core::StaffRole role = core::StaffRole::cashier;
    std::vector<std::string> locationIds;
    std::string pin; // sent only when not blank
};

// The access changes the back office names; any other is `other` and shows as sent.
enum class AccessChange { suspended, reactivated, passwordReset, other };

struct AccessEvent {
    std::string action; // the text form of "action", so an absent one reads "null"
    AccessChange change = AccessChange::other;
    std::optional<QDateTime> createdAt;
    std::optional<std::string> actor;
    std::optional<std::string> reason;

    static AccessEvent fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
