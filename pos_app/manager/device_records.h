// One paired till as its detail page reads it, and the entries of its history.
#pragma once

#include "pos_app/manager/device_status.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct DeviceDetail {
    std::string id;
    std::string name; // empty when the server has none
    DeviceStatus status = DeviceStatus::active;
    // "platform", "model", "os_version" and "app_version" that are texts, in that order.
    std::vector<std::string> platform;
    std::optional<std::string> lastSeenAt; // the server's time text, none when absent
    std::optional<std::string> locationId;
    std::optional<std::string> registerId;

    // "id" a required text, "location" an object or null; a BadRow otherwise.
    static DeviceDetail fromJson(const nlohmann::ordered_json& row);
};

struct DeviceEvent {
    std::string action; // as sent, in its text form
    std::optional<std::string> at;
    std::string actor; // empty when the server has none

    static DeviceEvent fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
