// The pulled list of recalled and expired batches, read and checked for freshness before a
// pharmacy sale relies on it.
#pragma once

#include "pos_app/platform/date_time.h"
#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace pos::app {

// The list of recalled and expired batches, and the medicine classes a till may sell, as
// last fetched. It is usable for at most 15 minutes after its fetch.
struct Denylist {
    static constexpr std::int64_t maxAgeCap = 15; // minutes

    DateTime validUntil;
    std::int64_t maxAgeMinutes = 0; // the server's value, at most 15
    DateTime fetchedAt;
    std::set<std::string> offlineClasses;
    std::set<std::string> recalledLotIds; // lower case
    std::set<std::string> expiredLotIds;  // lower case

    // None unless every field is well formed and the validity spans no more than the
    // server's maximum age.
    static std::optional<Denylist> parse(const Json& data, DateTime fetchedAt);
    // From the stored {"fetched_at", "data"}.
    static std::optional<Denylist> fromStored(const Json& stored);

    // Not fetched more than a minute in the future, not older than the maximum age, and
    // still valid at that time.
    bool freshAt(DateTime now) const;
};

} // namespace pos::app
