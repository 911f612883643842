// The stored pharmacy switch and the pharmacy lists pulled from the server.
#pragma once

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
void storePharmacyLists(SqliteConnection& connection, const nlohmann::ordered_json& catalogData,
                        const std::optional<nlohmann::ordered_json>& denylistData,
                        const std::optional<std::string>& fetchedAt);

} // namespace pos::app
