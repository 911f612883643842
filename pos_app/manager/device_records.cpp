// One paired till as its detail page reads it, and the entries of its history.
#include "pos_app/manager/device_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
// Reads a till's detail row and its history entries into records. A missing status reads as
// active, and missing optional texts stay none, so an absent value can be told from an empty one.
DeviceDetail DeviceDetail::fromJson(const nlohmann::ordered_json& row)
{
    DeviceDetail device;
    device.id = pulled::text(row, "id");
    device.name = server_object::textOrEmpty(row, "name");
    device.status = deviceStatusOf(pulled::member(row, "status"));
    // Keys without a text are skipped and leave no gap, so a position does not tell which key a
    // text came from: without "model", "os_version" comes second.
    for (const char* key : {"platform", "model", "os_version", "app_version"})
        if (auto text = server_object::textIfAny(row, key))
            device.platform.push_back(std::move(*text));
    device.lastSeenAt = server_object::textIfAny(row, "last_seen_at");
    // Null is ruled out first, because a till may have no location while pulled::object insists on
    // an object.
    if (!pulled::member(row, "location").is_null())
        device.locationId = pulled::optionalText(pulled::object(row, "location"), "id");
    device.registerId = server_object::textIfAny(row, "register_id");
    return device;
}

DeviceEvent DeviceEvent::fromJson(const nlohmann::ordered_json& row)
{
    return DeviceEvent{textForm(pulled::member(row, "action")), server_object::textIfAny(row, "at"),
                       server_object::textOrEmpty(row, "actor")};
}

} // namespace pos::app
