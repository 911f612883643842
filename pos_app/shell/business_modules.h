// The back office's functions ("modules") that a business user may open, grouped for the
// navigation and chosen by the user's role. Visibility here is a matter of navigation only: the
// server still checks every call a module makes.
#pragma once

#include "pos_app/shell/screen_factory.h"
#include "pos_app/state/business_access.h"
#include "pos_app/ui/glyphs.h"

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace pos::app {

class AppLocalizations;
struct ManagerSession;

// In display order, which is the order everywhere the groups appear.
enum class BusinessGroup {
    overview,
    sales,
    products,
    inventory,
    purchasing,
    customers,
    online,
    accounting,
    reports,
    team,
    settings,
};

inline constexpr BusinessGroup allBusinessGroups[] = {
    BusinessGroup::overview,  BusinessGroup::sales,      BusinessGroup::products,
    BusinessGroup::inventory, BusinessGroup::purchasing, BusinessGroup::customers,
    BusinessGroup::online,    BusinessGroup::accounting, BusinessGroup::reports,
    BusinessGroup::team,      BusinessGroup::settings,
};

QString groupLabel(BusinessGroup group, const AppLocalizations& l);
// The label under a folded group's icon in the narrow rail.
QString groupShortLabel(BusinessGroup group, const AppLocalizations& l);
// The value's name ("products"), as control keys carry it.
QString groupName(BusinessGroup group);
// The active icon is shown while the group holds the current module.
QIcon groupIcon(BusinessGroup group, bool active = false);

struct BusinessModule {
    QString id;
    BusinessGroup group = BusinessGroup::overview;
    QIcon icon;
    QString title;
    std::optional<QString> help;
    ScreenFactory screen;             // empty for a module that stands for a till location
    std::optional<QString> routePath; // set only for those
    std::optional<int> badge;

    // Where the module is opened: its till location, or "/business/" and its id.
    QString path() const;
    bool hasScreen() const { return static_cast<bool>(screen); }
};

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

using ModuleGroup = std::pair<BusinessGroup, std::vector<BusinessModule>>;

// The modules by group in group order, each group's in their given order; empty groups left out.
std::vector<ModuleGroup> groupModules(const std::vector<BusinessModule>& modules);

} // namespace pos::app
