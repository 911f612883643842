// The module catalogue and its role rules.
#include "pos_app/shell/business_modules.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/manager/manager_session.h"
#include "pos_app/shell/screen_table.h"

namespace pos::app {
namespace {

struct ModuleRow {
    const char* id;
    BusinessGroup group;
    Glyph glyph;
    QString (AppLocalizations::*title)() const;
    QString (AppLocalizations::*help)() const;
};

using L = AppLocalizations;
using G = BusinessGroup;

// The stock clerk's block: products, inventory and purchasing.
const ModuleRow stockRows[] = {
    {"products", G::products, Glyph::box, &L::productsTitle, &L::productsHelp},
    {"add-product", G::products, Glyph::boxPlus, &L::addProductTitle, &L::addProductTileHelp},
    {"catalog-lists", G::products, Glyph::categoryShapes, &L::catLists, nullptr},
    {"pending", G::products, Glyph::clipboardClock, &L::catPendingProducts, nullptr},
    {"import", G::products, Glyph::twoWayArrows, &L::catImportExport, nullptr},
    {"stock", G::inventory, Glyph::warehouse, &L::invStockLevels, nullptr},
    {"low-stock", G::inventory, Glyph::warningTriangle, &L::invLowStock, nullptr},
    {"movements", G::inventory, Glyph::historyClock, &L::invMovements, nullptr},
    {"adjust", G::inventory, Glyph::sliders, &L::opsAdjustStock, &L::opsAdjustHelp},
    {"counts", G::inventory, Glyph::checklist, &L::invCounts, nullptr},
    {"transfers", G::inventory, Glyph::swapArrows, &L::transfersTitle, &L::transfersHelp},
    {"suppliers", G::purchasing, Glyph::truck, &L::purSuppliers, nullptr},
    {"purchase-orders", G::purchasing, Glyph::clipboard, &L::purOrders, nullptr},
    {"receive", G::purchasing, Glyph::inboxArrow, &L::receiveTitle, &L::receiveHelp},
    {"supplier-returns", G::purchasing, Glyph::clipboardReturn, &L::purReturnGoods, nullptr},
    {"payables", G::purchasing, Glyph::billPage, &L::opsPayables, &L::opsPayablesHelp},
};

// The managing block: customers, online, accounting, reports and team (team's help by role).
const ModuleRow managingRows[] = {
    {"customers", G::customers, Glyph::twoPeople, &L::accCustomers, &L::accCustomersHelp},
    {"online-orders", G::online, Glyph::shoppingBag, &L::opsOnlineOrders, &L::opsOnlineOrdersHelp},
    {"online-catalog", G::online, Glyph::storefront, &L::osCatalog, nullptr},
    {"online-settings", G::online, Glyph::gearInFrame, &L::osSettings, nullptr},
    {"expenses", G::accounting, Glyph::receipt, &L::accExpenses, &L::accExpensesHelp},
    {"accounting", G::accounting, Glyph::bank, &L::accTitle, &L::accHelp},
    {"reports", G::reports, Glyph::insights, &L::bizSalesReports, nullptr},
    {"team", G::team, Glyph::groupPeople, &L::teamTitle, nullptr},
};

const ModuleRow todayRow{"today", G::overview, Glyph::calendarDay, &L::todayTitle, &L::todayHelp};
const ModuleRow passwordRow{"password", G::team, Glyph::passwordDots, &L::myPassword,
                            &L::myPasswordHelp};

const ModuleRow settingsRows[] = {
    {"stores", G::settings, Glyph::shopFront, &L::storesTitle, &L::storesHelp},
    {"devices", G::settings, Glyph::devices, &L::devicesTitle, &L::devicesHelp},
    {"registers", G::settings, Glyph::posTerminal, &L::bizRegisters, nullptr},
    {"pos-settings", G::settings, Glyph::ruleList, &L::bizPosSettings, nullptr},
    {"receipts", G::settings, Glyph::longReceipt, &L::bizReceipts, nullptr},
    {"business", G::settings, Glyph::officeBuilding, &L::bizSettings, nullptr},
};

BusinessModule screenModule(const ModuleRow& row, const AppLocalizations& l)
{
    const QString id = QString::fromLatin1(row.id);
    BusinessModule module;
    module.id = id;
    module.group = row.group;
    module.icon = glyphIcon(row.glyph);
    module.title = (l.*row.title)();
    module.screen = [key = moduleScreenKey(id)](Providers& providers, QWidget* parent) {
        return makeScreen(key, providers, parent);
    };
    if (row.help)
        module.help = (l.*row.help)();
    return module;
}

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
    QString id = QStringLiteral("route") + record.path;
    id.replace(QLatin1Char('/'), QLatin1Char('-'));
    BusinessModule module;
    module.id = id;
    module.group = record.group;
    module.icon = record.icon;
    module.title = record.title;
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
    for (BusinessModule& module : modules) {
        if (module.id == QLatin1String("online-orders"))
            module.badge = pendingOrders;
        if (module.id == QLatin1String("team"))
            module.help = access.owner() ? l.teamHelpOwner() : l.teamHelpManager();
    }
    modules.push_back(screenModule(passwordRow, l));
    appendBlock(modules, settingsRows, access, l);
    return modules;
}

} // namespace pos::app
