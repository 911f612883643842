// The app-wide providers that several screens share: the open shift, the held sales, the
// shift's cash movements, the device information and the staff list.
#pragma once

#include "pos_app/data/database.h"
#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace pos::app {

// The shift of the stored activation that is not closed yet; null without an activation. The
// activation is read when the provider runs: a new one reaches it by invalidation or new
// services.
extern const StreamProvider<std::optional<Shift>> openShiftProvider;
// Open held sales, newest first.
extern const StreamProvider<std::vector<HeldSale>> heldSalesProvider;
// The open shift's cash movements, newest first; empty without an open shift.
extern const StreamProvider<std::vector<CashMovementRow>> cashMovementsProvider;
// {"device", "register", "location", "server_url": {"url": address or null}}; again when the
// last sync time changes.
extern const FutureProvider<nlohmann::ordered_json> deviceInfoProvider;
// Every staff member by name.
extern const StreamProvider<std::vector<StaffMember>> staffMembersProvider;

} // namespace pos::app
