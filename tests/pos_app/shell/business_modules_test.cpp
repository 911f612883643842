// The module catalogue: what each role sees, in which order, where each module opens, the badge
// and the grouping.
#include "pos_app/manager/manager_session.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/state/providers.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <QWidget>

namespace pos::test {
namespace {

using namespace pos::app;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Checks the module catalogue as plain data, without opening a window except for the last test's
// page. A role goes into modulesFor, which returns the ordered modules; moduleById picks one of
// them and groupModules sorts them into groups. The two helpers here turn modules and expected
// lists into id lists, so that one comparison covers both membership and order. Modules that only
// lead to a till location have no screen and are left out of the ids unless asked for.
QStringList idsOf(const std::vector<BusinessModule>& modules, bool withRoutes = false)
{
    QStringList ids;
    for (const BusinessModule& module : modules)
        if (withRoutes || module.hasScreen())
            ids.append(module.id);
    return ids;
}

// Splits at single spaces. A list written over several literals needs a space at the end of each
// part, or the ids on both sides of the break would merge into one.
QStringList split(const char* ids)
{
    return QString::fromLatin1(ids).split(QLatin1Char(' '));
}

// The full catalogue in its order, without the route modules; the manager's list is derived from
// it.
const QStringList ownerIds = split(
    "today products add-product catalog-lists pending import stock low-stock movements adjust "
    "counts transfers suppliers purchase-orders receive supplier-returns payables customers "
    "online-orders online-catalog online-settings expenses accounting reports team password "
    "stores devices registers pos-settings receipts business");

TEST(BusinessModulesTest, EachRoleSeesItsModulesInCatalogueOrder)
{
    QStringList managerIds = ownerIds;
    // The manager has the owner's list less these five, in unchanged order: 32 - 5 = 27.
    for (const char* ownerOnly :
         {"payables", "online-settings", "pos-settings", "receipts", "business"})
        managerIds.removeOne(QString::fromLatin1(ownerOnly));
    const QStringList clerkIds =
        split("products add-product catalog-lists import stock low-stock movements transfers "
              "suppliers purchase-orders receive supplier-returns password");
    // Role names are matched exactly: "Owner" with a capital is as unknown as an empty role, and
    // both are left with the password module, just like a cashier.
    const struct {
        std::string role;
        QStringList ids;
    } cases[] = {
        {"owner", ownerIds},
        {"manager", managerIds},
        {"stock_clerk", clerkIds},
        {"cashier", {QStringLiteral("password")}},
        {"", {QStringLiteral("password")}},
        {"Owner", {QStringLiteral("password")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(idsOf(modulesFor(c.role)), c.ids);
    }
    // removeOne does nothing when an id is not found, so the sizes make sure that all five
    // removals took effect.
    EXPECT_EQ(ownerIds.size(), 32);
    EXPECT_EQ(managerIds.size(), 27);
}

TEST(BusinessModulesTest, TillLocationsFollowTodayAsRouteModules)
{
    const QStringList routeIds = split("route-sell route-sales route-quotations route-shift");
    // The first five entries are "today" and the four routes, so the routes come right after it
    // and before "products".
    EXPECT_EQ(idsOf(modulesFor("owner"), true).mid(0, 5),
              QStringList{QStringLiteral("today")} + routeIds);
    // A role that sees nothing else still gets the four routes, ahead of the password module.
    EXPECT_EQ(idsOf(modulesFor(""), true), routeIds + QStringList{QStringLiteral("password")});

    for (const BusinessModule& module : modulesFor("owner")) {
        SCOPED_TRACE(module.id.toStdString());
        // Comparing the two flags as unequal demands exactly one of them: a module has either its
        // own screen or a route, never both and never neither.
        EXPECT_NE(module.hasScreen(), module.routePath.has_value());
        EXPECT_FALSE(module.title.isEmpty());
    }
    const auto modules = modulesFor("owner");
    // A module with a screen opens under /business/ followed by its id, while a route module keeps
    // the path it carries.
    EXPECT_EQ(moduleById(modules, QStringLiteral("products")).path(),
              QStringLiteral("/business/products"));
    EXPECT_EQ(moduleById(modules, QStringLiteral("route-shift")).path(), QStringLiteral("/shift"));
    EXPECT_EQ(moduleById(modules, QStringLiteral("route-shift")).group, BusinessGroup::sales);
}

TEST(BusinessModulesTest, OnlyTheFirstRoleCounts)
{
    const ManagerSession clerkFirst{
        .token = "t",
        .user = {.id = "u", .name = "A", .email = "a@b", .roles = {"stock_clerk", "owner"}},
        .business = "b"};
    const ManagerSession noRoles{.token = "t",
                                 .user = {.id = "u", .name = "A", .email = "a@b", .roles = {}},
                                 .business = "b"};
    // No session gives no role at all, whereas a session without roles gives an empty string,
    // which modulesFor accepts and answers with the least.
    EXPECT_EQ(businessRole(std::nullopt), std::nullopt);
    EXPECT_EQ(businessRole(noRoles), std::string());
    // Stops the test here on a mismatch, because the next line dereferences the role.
    ASSERT_EQ(businessRole(clerkFirst), std::string("stock_clerk"));
    EXPECT_EQ(idsOf(modulesFor(*businessRole(clerkFirst))), idsOf(modulesFor("stock_clerk")));
}

TEST(BusinessModulesTest, OnlineOrdersBadgeWaitsForACountAndOnlyForManagingRoles)
{
    const QString online = QStringLiteral("online-orders");
    // Without a count there is no badge. A count of 0 is a known value and gives a badge of 0, so
    // the two must not be merged.
    EXPECT_EQ(moduleById(modulesFor("owner"), online).badge, std::nullopt);
    EXPECT_EQ(moduleById(modulesFor("manager", 0), online).badge, 0);
    EXPECT_EQ(moduleById(modulesFor("owner", 3), online).badge, 3);
    // The count is passed in here as well, so it is the role that keeps the badge away.
    for (const std::string role : {"stock_clerk", "cashier"})
        for (const BusinessModule& module : modulesFor(role, 3))
            EXPECT_EQ(module.badge, std::nullopt) << module.id.toStdString();
}

TEST(BusinessModulesTest, TeamHelpSpeaksToTheRole)
{
    const AppLocalizations l = english();
    EXPECT_EQ(moduleById(modulesFor("owner"), QStringLiteral("team")).help, l.teamHelpOwner());
    EXPECT_EQ(moduleById(modulesFor("manager"), QStringLiteral("team")).help, l.teamHelpManager());
    // A module without a help text has no value rather than an empty string.
    EXPECT_EQ(moduleById(modulesFor("owner"), QStringLiteral("stock")).help, std::nullopt);
}

TEST(BusinessModulesTest, GroupsKeepGroupOrderAndLeaveEmptyGroupsOut)
{
    EXPECT_TRUE(groupModules({}).empty());

    const auto routesOnly = modulesFor("");
    // For an empty role the list is the four routes and then the password module. Dropping the
    // last leaves modules of one group only, so a single group must come back.
    std::vector<BusinessModule> routes(routesOnly.begin(), routesOnly.end() - 1);
    const auto grouped = groupModules(routes);
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(grouped[0].first, BusinessGroup::sales);
    EXPECT_EQ(idsOf(grouped[0].second, true), idsOf(routes, true));

    // The owner's modules reach into all groups, so the result must equal the full group list in
    // its order.
    std::vector<BusinessGroup> groups;
    for (const auto& [group, members] : groupModules(modulesFor("owner")))
        groups.push_back(group);
    EXPECT_THAT(groups, ElementsAreArray(allBusinessGroups));

    // A later module of an earlier group joins its group; the order inside stays.
    std::vector<BusinessModule> mixed{moduleById(modulesFor("owner"), QStringLiteral("stores")),
                                      moduleById(modulesFor("owner"), QStringLiteral("products")),
                                      moduleById(modulesFor("owner"), QStringLiteral("import"))};
    // "stores" comes first in the input, but its settings group comes last. "products" and
    // "import" share the earlier group and keep their order.
    const auto regrouped = groupModules(mixed);
    ASSERT_EQ(regrouped.size(), 2u);
    EXPECT_EQ(idsOf(regrouped[0].second), split("products import"));
    EXPECT_EQ(regrouped[1].first, BusinessGroup::settings);
}

TEST(BusinessModulesTest, GroupsHaveLabelsNamesAndTwoIcons)
{
    const AppLocalizations l = english();
    EXPECT_EQ(groupLabel(BusinessGroup::accounting, l), QStringLiteral("Expenses and accounting"));
    EXPECT_EQ(groupShortLabel(BusinessGroup::accounting, l), QStringLiteral("Accounts"));
    EXPECT_EQ(groupName(BusinessGroup::purchasing), QStringLiteral("purchasing"));
    for (BusinessGroup group : allBusinessGroups) {
        EXPECT_FALSE(groupIcon(group).isNull());
        // Compared as drawn pixels, since both icons exist in any case and only the picture tells
        // whether the flag changes it.
        EXPECT_NE(groupIcon(group).pixmap(24).toImage(),
                  groupIcon(group, true).pixmap(24).toImage());
    }
}

// Every module of the catalogue has its screen now; a key the table does not know still opens a
// page, empty and named after it.
TEST(BusinessModulesTest, AModuleWithoutItsScreenYetOpensAnEmptyPageNamedAfterIt)
{
    Providers providers;
    // The page is made without a parent, so the pointer has to delete it.
    const std::unique_ptr<QWidget> page(
        makeScreen(moduleScreenKey(QStringLiteral("loyalty")), providers, nullptr));
    EXPECT_EQ(page->objectName(), QStringLiteral("module-loyalty"));
    EXPECT_TRUE(page->children().isEmpty());
}

} // namespace
} // namespace pos::test
