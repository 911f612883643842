// A stock transfer between two locations of the business, with its lines.
#include "pos_app/manager/transfer_info.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

// Reads a transfer and its lines, requiring the ids and status as texts and letting the label,
// note and items be absent.
TransferLine TransferLine::fromJson(const Json& row)
{
    // Required but not kept; a line without a variant id is refused.
    pulled::text(row, "variant_id");
    return TransferLine{server_object::textOrEmpty(row, "label"),
                        server_object::decimal(row, "quantity")};
}

TransferInfo TransferInfo::fromJson(const Json& row)
{
    // Both location ids are strings, so their order here must follow the struct: from, then to.
    return TransferInfo{pulled::text(row, "id"),
                        textForm(pulled::member(row, "number")),
                        pulled::text(row, "from_location_id"),
                        pulled::text(row, "to_location_id"),
                        pulled::text(row, "status"),
                        pulled::optionalText(row, "note"),
                        server_object::optionalObjectsOf(row, "items", TransferLine::fromJson)};
}

} // namespace pos::app
