// A location of the business.
#include "pos_app/manager/place.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

// Turns one server row into a Place; a row without a type becomes a store, so isStore() is true
// for it.
Place Place::fromJson(const Json& row)
{
    return Place{pulled::text(row, "id"), pulled::text(row, "name"),
                 pulled::optionalText(row, "type").value_or("store"),
                 server_object::trueUnlessFalse(row, "is_active")};
}

} // namespace pos::app
