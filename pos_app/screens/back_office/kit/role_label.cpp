// Maps a back-office role to its translated name, the one the home page, the team and the
// settings all show; a role it does not know reads as a cashier.
#include "pos_app/screens/back_office/kit/role_label.h"

#include "pos_app/l10n/app_localizations.h"

namespace pos::app {

QString roleLabel(const AppLocalizations& l, const std::string& role)
{
    if (role == "owner")
        return l.roleOwner();
    if (role == "manager")
        return l.roleManager();
    if (role == "stock_clerk")
        return l.roleStockClerk();
    return l.roleCashier();
}

} // namespace pos::app
