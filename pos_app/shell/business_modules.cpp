// The module catalogue and its role rules.
#include "pos_app/shell/business_modules.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/manager/manager_session.h"
#include "pos_app/shell/screen_table.h"

namespace pos::app {
namespace {

// Turns fixed tables of rows into the list of modules for one role. businessModules() asks
// BusinessAccess about the table rows, except for the password row, and screenModule() builds a
// module from each row let through, with its texts in the given language and a callback that makes
// the page later. Till locations take another way: routeModule() gives them a path instead of a
// screen, and no role check is made here. The order of the appends is the order of the list. Rows
// hold pointers to text methods, not texts, so the tables serve every language; a null `help`
// means the row has no fixed help text.
struct ModuleRow {
    const char* id;
    BusinessGroup group;
    Icon glyph;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*help)() const;
};

using L = AppLocalizations;
using G = BusinessGroup;

// The stock clerk's block: products, inventory and purchasing.
const ModuleRow stockRows[] = {
    {"products", G::products, Icon::box, &L::productsTitle, &L::productsHelp},
    {"add-product", G::products, Icon::boxPlus, &L::addProductTitle, &L::addProductTileHelp},
    {"catalog-lists", G::products, Icon::categoryShapes, &L::catLists, nullptr},
    {"pending", G::products, Icon::clipboardClock, &L::catPendingProducts, nullptr},
    {"import", G::products, Icon::twoWayArrows, &L::catImportExport, nullptr},
    {"stock", G::inventory, Icon::warehouse, &L::invStockLevels, nullptr},
    {"low-stock", G::inventory, Icon::warning, &L::invLowStock, nullptr},
    {"movements", G::inventory, Icon::historyClock, &L::invMovements, nullptr},
    {"adjust", G::inventory, Icon::sliders, &L::opsAdjustStock, &L::opsAdjustHelp},
    {"counts", G::inventory, Icon::checklist, &L::invCounts, nullptr},
    {"transfers", G::inventory, Icon::swapArrows, &L::transfersTitle, &L::transfersHelp},
    {"suppliers", G::purchasing, Icon::truck, &L::purSuppliers, nullptr},
    {"purchase-orders", G::purchasing, Icon::clipboard, &L::purOrders, nullptr},
    {"receive", G::purchasing, Icon::inboxArrow, &L::receiveTitle, &L::receiveHelp},
    {"supplier-returns", G::purchasing, Icon::clipboardReturn, &L::purReturnGoods, nullptr},
    {"payables", G::purchasing, Icon::billPage, &L::opsPayables, &L::opsPayablesHelp},
};

// The managing block: customers, online, accounting, reports and team (team's help by role).
const ModuleRow managingRows[] = {
    {"customers", G::customers, Icon::twoPeople, &L::accCustomers, &L::accCustomersHelp},
    {"online-orders", G::online, Icon::shoppingBag, &L::opsOnlineOrders, &L::opsOnlineOrdersHelp},
    {"online-catalog", G::online, Icon::storefront, &L::osCatalog, nullptr},
    {"online-settings", G::online, Icon::gearInFrame, &L::osSettings, nullptr},
    {"expenses", G::accounting, Icon::receipt, &L::accExpenses, &L::accExpensesHelp},
    {"accounting", G::accounting, Icon::bank, &L::accTitle, &L::accHelp},
    {"reports", G::reports, Icon::insights, &L::bizSalesReports, nullptr},
    {"team", G::team, Icon::groupPeople, &L::teamTitle, nullptr},
};

// Stands apart from the blocks because the till locations are listed between it and the stock
// rows.
const ModuleRow todayRow{"today", G::overview, Icon::calendarDay, &L::todayTitle, &L::todayHelp};
// Stands apart because it is added without asking for access, whatever the role.
const ModuleRow passwordRow{"password", G::team, Icon::passwordDots, &L::myPassword,
                            &L::myPasswordHelp};

// Appended last, after the password row.
const ModuleRow settingsRows[] = {
    {"stores", G::settings, Icon::shopFront, &L::storesTitle, &L::storesHelp},
    {"devices", G::settings, Icon::devices, &L::devicesTitle, &L::devicesHelp},
    {"registers", G::settings, Icon::posTerminal, &L::bizRegisters, nullptr},
    {"pos-settings", G::settings, Icon::ruleList, &L::bizPosSettings, nullptr},
    {"receipts", G::settings, Icon::longReceipt, &L::bizReceipts, nullptr},
    {"business", G::settings, Icon::officeBuilding, &L::bizSettings, nullptr},
};

BusinessModule screenModule(const ModuleRow& row, const AppLocalizations& l)
{
    const QString id = QString::fromLatin1(row.id);
    BusinessModule module;
    module.id = id;
    module.group = row.group;
    module.icon = appIcon(row.glyph);
    // Calls the method the row points to: the "stock" row gives l.invStockLevels(). There is no
    // null check as there is for help, so a row must name a title.
    module.title = (l.*row.title)();
    // The page is not built here but when the callback runs. It captures only the screen key, not
    // the row or `l`, so it does not depend on the localizations object staying alive.
    module.screen = [key = moduleScreenKey(id)](Providers& providers, QWidget* parent) {
        return makeScreen(key, providers, parent);
    };
    // Calling through a null member pointer is undefined, so a row without help leaves the
    // module's field as it was.
    if (row.help)
        module.help = (l.*row.help)();
    return module;
}

// Taking the array by reference lets the compiler deduce its length, 16 for stockRows, so blocks
// of different sizes share this function. Rows the role may not open are skipped and the rest keep
// the table's order.
template <std::size_t N>
void appendBlock(std::vector<BusinessModule>& modules, const ModuleRow (&rows)[N],
                 const BusinessAccess& access, const AppLocalizations& l)
{
    for (const ModuleRow& row : rows)
        if (access.mayOpen(row.id))
            modules.push_back(screenModule(row, l));
}

} // namespace

BusinessModule routeModule(const RouteRecord& record)
{
    // The path brings its own leading slash, which becomes the separator: "/sales/history" gives
    // "route/sales/history" and then "route-sales-history".
    QString id = QStringLiteral("route") + record.path;
    id.replace(QLatin1Char('/'), QLatin1Char('-'));
    BusinessModule module;
    module.id = id;
    module.group = record.group;
    module.icon = record.icon;
    module.title = record.title;
    // The module's `screen` stays unset, so it has to be opened by this path; BusinessWorkspace
    // calls `screen` directly and needs a module that has one.
    module.routePath = record.path;
    return module;
}

std::vector<BusinessModule> businessModules(const AppLocalizations& l,
                                            std::optional<int> pendingOrders,
                                            const std::string& role,
                                            const std::vector<RouteRecord>& routeRecords)
{
    const BusinessAccess access(role);
    std::vector<BusinessModule> modules;
    if (access.mayOpen(todayRow.id))
        modules.push_back(screenModule(todayRow, l));
    for (const RouteRecord& record : routeRecords)
        modules.push_back(routeModule(record));
    appendBlock(modules, stockRows, access, l);
    appendBlock(modules, managingRows, access, l);
    // Fills in what the tables cannot hold because it depends on this call. The modules are
    // matched by id, so a changed id in a table must be changed here too. If the role may not open
    // the online orders, there is no match and the count is not shown.
    for (BusinessModule& module : modules) {
        if (module.id == QLatin1String("online-orders"))
            module.badge = pendingOrders;
        if (module.id == QLatin1String("team"))
            module.help = access.owner() ? l.teamHelpOwner() : l.teamHelpManager();
    }
    // Follows the managing block, whose last row is the team module, so the two modules of the
    // team group stand together when both are present.
    modules.push_back(screenModule(passwordRow, l));
    appendBlock(modules, settingsRows, access, l);
    return modules;
}

} // namespace pos::app
