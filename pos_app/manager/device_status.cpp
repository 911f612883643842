// The server's words for a till's standing.
#include "pos_app/manager/device_status.h"

#include <nlohmann/json.hpp>

namespace pos::app {

DeviceStatus deviceStatusOf(const nlohmann::ordered_json& status)
{
    if (status.is_null() || status == "active")
        return DeviceStatus::active;
    if (status == "inactive")
        return DeviceStatus::inactive;
    if (status == "revoked")
        return DeviceStatus::revoked;
    return DeviceStatus::other;
}

} // namespace pos::app
