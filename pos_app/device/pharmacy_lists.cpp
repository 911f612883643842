// Writes of the pharmacy device values.
#include "pos_app/device/pharmacy_lists.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"

#include <nlohmann/json.hpp>

namespace pos::app {

void forgetPharmacy(SqliteConnection& connection)
{
    for (const auto key : {DeviceKeys::rvPharmacy, DeviceKeys::rvCatalog, DeviceKeys::rvDenylist})
        DeviceValueAccess::removeValue(connection, key);
}

void storePharmacyLists(SqliteConnection& connection, const nlohmann::ordered_json& catalogData,
                        const std::optional<nlohmann::ordered_json>& denylistData,
                        const std::optional<std::string>& fetchedAt)
{
    DeviceValueAccess::setJson(connection, DeviceKeys::rvCatalog,
                               nlohmann::ordered_json{{"data", catalogData}});
    if (denylistData && fetchedAt)
        DeviceValueAccess::setJson(
            connection, DeviceKeys::rvDenylist,
            nlohmann::ordered_json{{"fetched_at", *fetchedAt}, {"data", *denylistData}});
    else
        DeviceValueAccess::removeValue(connection, DeviceKeys::rvDenylist);
}

} // namespace pos::app
