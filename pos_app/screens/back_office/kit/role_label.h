// The display name of a back-office role, the same on the home page, the team and the settings.
#pragma once

#include <QString>

#include <string>

namespace pos::app {

class AppLocalizations;

// "owner", "manager" and "stock_clerk" have names of their own; any other role text, "" and
// "cashier" included, reads "Cashier". The comparison is exact.
QString roleLabel(const AppLocalizations& l, const std::string& role);

} // namespace pos::app
