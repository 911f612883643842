// Whose shift is open on this till. The person signed in may be someone else: an owner who
// signs in to the back office while a manager's shift is open leaves that shift the manager's.
#pragma once

#include "pos_app/state/providers.h"

#include <optional>
#include <string>

namespace pos::app {

struct ShiftHolder {
    std::string staffId;
    // From the staff list; none while it loads or when it does not hold the holder.
    std::optional<std::string> name;

    bool operator==(const ShiftHolder&) const = default;
};

// The holder of the open shift; none without an open shift or while it loads.
extern const Provider<std::optional<ShiftHolder>> shiftHolderProvider;

} // namespace pos::app
