// Writes of the pharmacy device values.
#include "pos_app/device/pharmacy_lists.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// Keeps the pharmacy entries among the device values; storing lists leaves the switch under
// rvPharmacy alone, while forgetting removes it together with both lists.
void forgetPharmacy(SqliteConnection& connection)
{
    for (const auto key : {DeviceKeys::rvPharmacy, DeviceKeys::rvCatalog, DeviceKeys::rvDenylist})
        DeviceValueAccess::removeValue(connection, key);
}

void storePharmacyLists(SqliteConnection& connection, const Json& catalogData,
                        const std::optional<Json>& denylistData,
                        const std::optional<std::string>& fetchedAt)
{
    DeviceValueAccess::setJson(connection, DeviceKeys::rvCatalog, Json{{"data", catalogData}});
    // Lacking either part, the stored denylist goes too, so one from an earlier pull never stays
    // beside the newer catalogue.
    if (denylistData && fetchedAt)
        DeviceValueAccess::setJson(connection, DeviceKeys::rvDenylist,
                                   Json{{"fetched_at", *fetchedAt}, {"data", *denylistData}});
    else
        DeviceValueAccess::removeValue(connection, DeviceKeys::rvDenylist);
}

} // namespace pos::app
