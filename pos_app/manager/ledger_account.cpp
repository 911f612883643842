// An account of the business's chart of accounts.
#include "pos_app/manager/ledger_account.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
// Builds an account from a server row and tells from its type and subtype whether expenses may be
// booked to it. The comparisons are exact, so a type in other letter case matches nothing, and a
// balance read as none becomes 0.
LedgerAccount LedgerAccount::fromJson(const Json& row)
{
    return LedgerAccount{pulled::text(row, "id"),
                         server_object::textOrEmpty(row, "code"),
                         server_object::textOrEmpty(row, "name"),
                         server_object::textOrEmpty(row, "type"),
                         server_object::textOrEmpty(row, "subtype"),
                         pulled::optionalText(row, "system_key"),
                         server_object::trueUnlessFalse(row, "is_active"),
                         pulled::optionalWholeNumber(row, "balance").value_or(0)};
}

bool LedgerAccount::takesExpenses() const
{
    if (type == "expense")
        return true;
    // An asset of subtype "cash" or "bank" gives false here, which keeps money accounts out of the
    // accounts an expense is booked to.
    return type == "asset" &&
        (subtype == "current_asset" || subtype == "fixed_asset" || subtype == "tax");
}

} // namespace pos::app
