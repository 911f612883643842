// How the till describes itself to the account endpoints, so the server can list it.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace pos::app {

struct DeviceFacts {
    QString hostName;
    QString osVersion;
    std::optional<std::string> hardwareKey;

    // This computer's host name and operating system, and the process's hardware key.
    static DeviceFacts current();
};

// {"name", "platform", "os_version", "app_version", "hardware_key" only when known}: the host
// name ("Rovalen+" when empty) cut to 100 UTF-16 units and the version to 50, never splitting
// a character.
Json deviceDescription(const DeviceFacts& facts);

} // namespace pos::app
