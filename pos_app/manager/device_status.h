// Where a paired till stands, as the back office reads the server's word for it.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pos::app {

// "active", "inactive" (switched off) and "revoked" (removed); no status at all is active, and
// any other is `other`, which each screen shows by its own rule.
enum class DeviceStatus { active, inactive, revoked, other };

DeviceStatus deviceStatusOf(const nlohmann::ordered_json& status);

} // namespace pos::app
