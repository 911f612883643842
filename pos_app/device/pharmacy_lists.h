// The stored pharmacy switch and the pharmacy lists pulled from the server.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace pos::app {

class SqliteConnection;

// Removes the pharmacy switch, the medicine catalogue and the denylist.
void forgetPharmacy(SqliteConnection& connection);

// "rv.catalog" = {"data": catalogData}; "rv.denylist" = {"fetched_at": fetchedAt, "data":
// denylistData}, or removed when either is missing: a denylist is only kept with a trusted
// time of fetching.
void storePharmacyLists(SqliteConnection& connection, const Json& catalogData,
                        const std::optional<Json>& denylistData,
                        const std::optional<std::string>& fetchedAt);

} // namespace pos::app
