// A paired till or other device of the business, as the back office lists it.
#include "pos_app/manager/till_device.h"

#include "pos_app/device/pulled_row.h"

namespace pos::app {

TillDevice TillDevice::fromJson(const nlohmann::ordered_json& row)
{
    pulled::optionalText(row, "last_seen_at");
    std::string locationName;
    if (!pulled::member(row, "location").is_null())
        locationName = pulled::optionalText(pulled::object(row, "location"), "name").value_or("");
    return TillDevice{pulled::text(row, "id"), pulled::text(row, "name"),
                      deviceStatusOf(pulled::member(row, "status")), locationName};
}

} // namespace pos::app
