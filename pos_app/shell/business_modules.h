// The catalogue of the back office's functions ("modules") that a business user may open,
// chosen by the user's role. Visibility here is a matter of navigation only: the
// server still checks every call a module makes.
#pragma once

#include "pos_app/screens/back_office/kit/business_module.h"
#include "pos_app/shell/screen_factory.h"
#include "pos_app/state/business_access.h"
#include "pos_app/ui/icons.h"

#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;
struct ManagerSession;

// A till location the shell lists among the modules.
struct RouteRecord {
    BusinessGroup group = BusinessGroup::sales;
    QIcon icon;
    QString path;
    QString title;
};

// The modules `role` may open, titled in `l`'s language; `pendingOrders` badges the online
// orders for a role that manages the business.
std::vector<BusinessModule> businessModules(const AppLocalizations& l,
                                            std::optional<int> pendingOrders,
                                            const std::string& role,
                                            const std::vector<RouteRecord>& routeRecords);

// The module that stands for a till location: id "route" and the path with "-" for "/".
BusinessModule routeModule(const RouteRecord& record);

} // namespace pos::app
