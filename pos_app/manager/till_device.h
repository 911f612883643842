// A paired till or other device of the business, as the back office lists it.
#pragma once

#include "pos_app/manager/device_status.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace pos::app {

struct TillDevice {
    std::string id;
    std::string name;
    DeviceStatus status = DeviceStatus::active;
    std::string locationName; // empty without a location

    // "id" and "name" are required texts; "location" must be an object with a text "name"
    // when present and "last_seen_at" text when present. A BadRow otherwise.
    static TillDevice fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
