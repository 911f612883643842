// What the catalogue screens read beside the products themselves.
#include "pos_app/manager/catalogue_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

PendingProduct PendingProduct::fromJson(const nlohmann::ordered_json& row)
{
    const auto& by = pulled::member(row, "submitted_by");
    return PendingProduct{
        pulled::text(row, "id"), server_object::textOrEmpty(row, "name"),
        by.is_null() ? std::string()
                     : server_object::textOrEmpty(pulled::object(row, "submitted_by"), "name")};
}

} // namespace pos::app
