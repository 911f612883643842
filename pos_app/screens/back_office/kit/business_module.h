// The back office's functions ("modules") as every view lists them: their groups, the plain
// record of one module, grouping and finding by text. Which modules a user gets is the shell's
// catalogue; the screens receive its list through moduleListProvider (module_list.h).
#pragma once

#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/ui/icons.h"

#include <QIcon>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace pos::app {

class AppLocalizations;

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
    ScreenPartFactory screen;         // empty for a module that stands for a till location
    std::optional<QString> routePath; // set only for those
    std::optional<int> badge;

    // Where the module is opened: its till location, or "/business/" and its id.
    QString path() const;
    bool hasScreen() const { return static_cast<bool>(screen); }
};

using ModuleGroup = std::pair<BusinessGroup, std::vector<BusinessModule>>;

// The modules by group in group order, each group's in their given order; empty groups left out.
std::vector<ModuleGroup> groupModules(const std::vector<BusinessModule>& modules);

// Every blank-separated term of the query occurs somewhere in the module's title, help or group
// label, ignoring case. A query of blanks only has no terms and matches every module.
bool moduleMatches(const BusinessModule& module, QStringView query, const AppLocalizations& l);
// Whether every term of the query occurs in the module's title alone: such a hit is what a person
// who typed a name means, before one found through its help or group ("accounting" is the
// accounting module, not expenses, whose help names it).
bool titleMatches(const BusinessModule& module, QStringView query);

} // namespace pos::app
