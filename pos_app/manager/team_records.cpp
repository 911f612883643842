// The business's staff accounts and their access history, as the back office reads them.
#include "pos_app/manager/team_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

#include <utility>

namespace pos::app {

// Reads staff accounts and access events from the server's JSON, failing with a BadRow where a
// required text is missing and falling back to empty or `other` where the screen can do without.
TeamMember TeamMember::fromJson(const nlohmann::ordered_json& row)
{
    // Called only for its check: null or absent passes, anything else must be a list, and the ids
    // are not kept.
    if (!pulled::member(row, "location_ids").is_null())
        pulled::list(row, "location_ids");
    const auto status = pulled::member(row, "status");
    // The is_string test must come first, as get<std::string> throws on other types; a null status
    // reads as not suspended.
    return TeamMember{
        pulled::text(row, "id"),
        pulled::text(row, "name"),
        server_object::textOrEmpty(row, "email"),
        core::staffRoleOf(server_object::textOrEmpty(row, "role")),
        status.is_string() && status.get<std::string>() == "suspended",
        pulled::optionalText(row, "suspension_reason"),
        server_object::optionalDateTime(row, "last_active_at"),
        server_object::textList(row, "permissions"),
    };
}

namespace {

AccessChange changeOf(const std::string& action)
{
    // The match is exact, so "Suspended" would be `other`.
    if (action == "suspended")
        return AccessChange::suspended;
    if (action == "reactivated")
        return AccessChange::reactivated;
    if (action == "password_reset")
        return AccessChange::passwordReset;
    return AccessChange::other;
}

} // namespace

AccessEvent AccessEvent::fromJson(const nlohmann::ordered_json& row)
{
    std::string action = textForm(pulled::member(row, "action"));
    // Worked out before the next statement moves `action` away; changeOf would otherwise read a
    // moved-from string.
    const AccessChange change = changeOf(action);
    return AccessEvent{std::move(action), change,
                       server_object::optionalDateTime(row, "created_at"),
                       pulled::optionalText(row, "actor"), pulled::optionalText(row, "reason")};
}

} // namespace pos::app
