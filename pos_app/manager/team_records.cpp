// The business's staff accounts and their access history, as the back office reads them.
#include "pos_app/manager/team_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

TeamMember TeamMember::fromJson(const nlohmann::ordered_json& row)
{
    if (!pulled::member(row, "location_ids").is_null())
        pulled::list(row, "location_ids");
    const auto status = pulled::member(row, "status");
    return TeamMember{
        pulled::text(row, "id"),
        pulled::text(row, "name"),
        server_object::textOrEmpty(row, "email"),
        server_object::textOrEmpty(row, "role"),
        status.is_string() && status.get<std::string>() == "suspended",
        pulled::optionalText(row, "suspension_reason"),
        server_object::optionalDateTime(row, "last_active_at"),
        server_object::textList(row, "permissions"),
    };
}

AccessEvent AccessEvent::fromJson(const nlohmann::ordered_json& row)
{
    return AccessEvent{textForm(pulled::member(row, "action")),
                       server_object::optionalDateTime(row, "created_at"),
                       pulled::optionalText(row, "actor"), pulled::optionalText(row, "reason")};
}

} // namespace pos::app
