// The display name of a back-office role, the same on the home page, the team and the settings.
#pragma once

#include "pos_core/staff_role.h"

#include <QString>

namespace pos::app {

class AppLocalizations;

// The owner, the manager and the stock clerk have names of their own; a cashier and any other
// role read "Cashier".
QString roleLabel(const AppLocalizations& l, core::StaffRole role);

} // namespace pos::app
