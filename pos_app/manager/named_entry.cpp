// A row of the business's simple lists: a category, a tax or a supplier.
#include "pos_app/manager/named_entry.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"

namespace pos::app {

NamedEntry NamedEntry::fromJson(const Json& row)
{
    const Json& rate = pulled::member(row, "rate");
    return NamedEntry{pulled::text(row, "id"), pulled::text(row, "name"),
                      rate.is_null() ? std::nullopt : std::optional(textForm(rate))};
}

} // namespace pos::app
