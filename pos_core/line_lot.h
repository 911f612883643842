// The batch a pharmacy line is sold from, as carried on the line and in a parked cart.
#pragma once

#include "pos_core/json.h"

#include <optional>
#include <string>

namespace pos::core {

// The batch chosen for a line of a lot-tracked medicine. Nothing is checked here: whether the
// lot exists and may be sold is the pharmacy guard's concern.
struct LineLot {
    std::string lotId{};
    std::string lotNumber{};
    std::string expiresOn{}; // YYYY-MM-DD

    bool operator==(const LineLot&) const = default;

    // {"lot_id", "lot_number", "expires_on"}.
    Json toJson() const;
    // None unless the value is an object holding the three keys as texts; other keys are ignored.
    static std::optional<LineLot> fromJson(const Json& value);
};

} // namespace pos::core
