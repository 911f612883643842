// The business's staff accounts, a new one as it is asked for, and their access history, as the
// back office reads them.
#pragma once

#include <QDateTime>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct TeamMember {
    std::string id;
    std::string name;
    std::string email; // empty when the server has none
    std::string role;  // empty when the server has none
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
    std::string role;
    std::vector<std::string> locationIds;
    std::string pin; // sent only when not blank
};

struct AccessEvent {
    std::string action; // the text form of "action", so an absent one reads "null"
    std::optional<QDateTime> createdAt;
    std::optional<std::string> actor;
    std::optional<std::string> reason;

    static AccessEvent fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
