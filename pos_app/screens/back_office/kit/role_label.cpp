// Maps a back-office role to its translated name, the one the home page, the team and the
// settings all show; a role it does not know reads as a cashier.
#include "pos_app/screens/back_office/kit/role_label.h"

#include "pos_app/l10n/app_localizations.h"

namespace pos::app {

QString roleLabel(const AppLocalizations& l, core::StaffRole role)
{
    switch (role) {
    case core::StaffRole::owner:
        return l.roleOwner();
    case core::StaffRole::manager:
        return l.roleManager();
    case core::StaffRole::stockClerk:
        return l.roleStockClerk();
    case core::StaffRole::cashier:
    case core::StaffRole::other:
        break;
    }
    return l.roleCashier();
}

} // namespace pos::app
