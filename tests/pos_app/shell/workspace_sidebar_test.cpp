// The workspace sidebar: the collapsed choice, folding groups, badges, the narrow rail, the search
// control and the folded group's menu.
#include "pos_app/shell/module_search.h"
#include "pos_app/shell/sidebar_rows.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <QAccessible>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace pos::test {
namespace {

using namespace pos::app;

class WorkspaceSidebarTest : public ShellTest {
protected:
    WorkspaceSidebar& sidebar(const std::vector<BusinessModule>& modules, const QString& path,
                              bool collapsed, Qt::LayoutDirection direction = Qt::LeftToRight,
                              QSize size = {1000, 1400})
    {
        SidebarInputs inputs{
            .dashboard = SidebarLink{glyphIcon(Glyph::dashboard), QStringLiteral("dashboard"),
                                     QStringLiteral("/dashboard"),
                                     glyphIcon(Glyph::dashboard, GlyphWeight::bold),
                                     QStringLiteral("Business")},
            .modules = modules,
            .footer = {SidebarLink{glyphIcon(Glyph::gear), QStringLiteral("settings"),
                                   QStringLiteral("/settings"), glyphIcon(Glyph::gear),
                                   QStringLiteral("Settings")}},
            .currentPath = path,
            .collapsed = collapsed,
            .navigate = [this](const QString& to) { m_paths.append(to); }};
        m_sidebar = new WorkspaceSidebar(m_providers, std::move(inputs));
        show(m_sidebar, size, direction);
        return *m_sidebar;
    }
    void moveTo(const QString& path)
    {
        SidebarInputs inputs = m_sidebar->inputs();
        inputs.currentPath = path;
        m_sidebar->setInputs(std::move(inputs));
    }
    template <class T = QWidget>
    T* find(const char* key)
    {
        return m_sidebar->findChild<T*>(QString::fromLatin1(key));
    }
    // Shown: the widget and every parent up to the rail are visible.
    bool shown(const char* key)
    {
        QWidget* widget = find(key);
        return widget && widget->isVisibleTo(m_sidebar);
    }
    // The rail's list, which scrolls.
    QScrollArea* list() { return m_sidebar->findChild<QScrollArea*>(); }
    // The whole of `key`'s row is in sight in the list.
    bool inSight(const char* key)
    {
        QWidget* row = find(key);
        QWidget* viewport = list()->viewport();
        return row && row->isVisibleTo(m_sidebar) &&
            viewport->rect().contains(QRect(row->mapTo(viewport, QPoint()), row->size()));
    }
    const std::map<BusinessGroup, bool>& groups()
    {
        return m_providers.read(sidebarGroupsProvider);
    }

    Providers m_providers;
    WorkspaceSidebar* m_sidebar = nullptr;
    QStringList m_paths;
};

TEST_F(WorkspaceSidebarTest, TheWidthDecidesUntilTheToggleIsUsedThenTheToggleWins)
{
    const auto& stored = m_providers.read(sidebarCollapsedProvider);
    EXPECT_EQ(stored, std::nullopt);
    EXPECT_TRUE(sidebarCollapsed(stored, 1279));
    EXPECT_FALSE(sidebarCollapsed(stored, 1280));

    sidebar(modulesFor("owner"), QStringLiteral("/dashboard"), sidebarCollapsed(stored, 1000));
    auto* toggle = find<NavRow>("sidebar-toggle");
    EXPECT_EQ(toggle->toolTip(), english().navExpand());
    EXPECT_TRUE(toggle->compactText().isEmpty());
    QTest::mouseClick(toggle, Qt::LeftButton);
    const auto& chosen = m_providers.read(sidebarCollapsedProvider);
    EXPECT_EQ(chosen, false);
    for (int width : {600, 1000, 1279, 2000})
        EXPECT_FALSE(sidebarCollapsed(chosen, width)) << width;

    // The shell hands the new flag over; the rail takes its width and its wide rows.
    SidebarInputs inputs = m_sidebar->inputs();
    inputs.collapsed = false;
    m_sidebar->setInputs(std::move(inputs));
    EXPECT_EQ(m_sidebar->width(), WorkspaceSidebar::expandedWidth);
    EXPECT_EQ(find<NavRow>("sidebar-toggle")->accessibleName(), english().navCollapse());
    QTest::mouseClick(find("sidebar-toggle"), Qt::LeftButton);
    EXPECT_EQ(m_providers.read(sidebarCollapsedProvider), true);
}

TEST_F(WorkspaceSidebarTest, TheCurrentModulesGroupOpensAndAFoldedGroupStaysFolded)
{
    sidebar(modulesFor("owner"), QStringLiteral("/business/products"), false);
    auto* header = find<GroupHeader>("nav-group-products");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->expanded(), true);
    EXPECT_TRUE(shown("nav-module-add-product"));
    EXPECT_TRUE(find<NavRow>("nav-module-products")->isSelected());
    EXPECT_FALSE(shown("nav-module-stock")); // another group, without an entry: folded
    EXPECT_TRUE(groups().empty());

    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(groups(), (std::map<BusinessGroup, bool>{{BusinessGroup::products, false}}));
    EXPECT_EQ(header->expanded(), false);
    EXPECT_FALSE(shown("nav-module-add-product"));

    moveTo(QStringLiteral("/business/add-product"));
    EXPECT_EQ(find<GroupHeader>("nav-group-products")->expanded(), false);
    EXPECT_FALSE(shown("nav-module-add-product"));

    QTest::mouseClick(find("nav-group-inventory"), Qt::LeftButton);
    EXPECT_TRUE(shown("nav-module-stock"));
    EXPECT_EQ(groups().at(BusinessGroup::inventory), true);
}

TEST_F(WorkspaceSidebarTest, AFoldedGroupCarriesItsModulesBadgeAnOpenOneLeavesItOnTheRow)
{
    sidebar(modulesFor("owner", 3), QStringLiteral("/dashboard"), false);
    auto* header = find<GroupHeader>("nav-group-online");
    EXPECT_EQ(header->badgeText(), QStringLiteral("3"));
    EXPECT_EQ(find<GroupHeader>("nav-group-products")->badgeText(), QString());

    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(header->badgeText(), QString());
    EXPECT_TRUE(shown("nav-module-online-orders"));
    EXPECT_EQ(find<NavRow>("nav-module-online-orders")->badgeText(), QStringLiteral("3"));
    EXPECT_EQ(find<NavRow>("nav-module-online-catalog")->badgeText(), QString());
}

TEST_F(WorkspaceSidebarTest, TheNarrowRailListsOverviewAndSalesUnderDividersAndFoldsTheRest)
{
    const AppLocalizations l = english();
    sidebar(modulesFor("owner", 3), QStringLiteral("/business/receive"), true);
    EXPECT_EQ(m_sidebar->width(), WorkspaceSidebar::collapsedWidth);
    for (const char* key :
         {"nav-module-today", "nav-module-route-sell", "nav-module-route-shift"}) {
        SCOPED_TRACE(key);
        auto* row = find<NavRow>(key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->compactText(), row->accessibleName()); // the title under the icon
        EXPECT_LE(row->width(), WorkspaceSidebar::collapsedWidth);
    }
    // No capital labels in the narrow rail: the two fixed groups sit under short dividers.
    for (ThemedText* text : m_sidebar->findChildren<ThemedText*>())
        EXPECT_NE(text->text(), groupLabel(BusinessGroup::overview, l));

    auto* purchasing = find<NavRow>("nav-group-purchasing");
    ASSERT_TRUE(purchasing);
    EXPECT_TRUE(purchasing->isSelected());
    EXPECT_EQ(purchasing->compactText(), l.grpShortPurchasing());
    EXPECT_EQ(purchasing->toolTip(), l.grpPurchasing());
    EXPECT_EQ(find<NavRow>("nav-group-online")->badgeText(), QStringLiteral("3"));
    EXPECT_FALSE(find("nav-module-receive")); // inside the folded group's menu only
    EXPECT_EQ(find("module-search")->toolTip(), l.navSearchModules());
}

TEST_F(WorkspaceSidebarTest, ARowThatNavigatesMayBeRebuiltInItsOwnClick)
{
    sidebar(modulesFor("owner"), QStringLiteral("/dashboard"), false);
    SidebarInputs inputs = m_sidebar->inputs();
    inputs.navigate = [this](const QString& path) { moveTo(path); }; // as the shell does
    m_sidebar->setInputs(std::move(inputs));
    QTest::mouseClick(find("nav-module-today"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(find<NavRow>("nav-module-today")->isSelected());
    EXPECT_EQ(m_sidebar->findChildren<NavRow*>("nav-module-today").size(), 1);
}

TEST_F(WorkspaceSidebarTest, RouteModulesAloneGiveNoSearch)
{
    std::vector<BusinessModule> routes = modulesFor("cashier");
    routes.pop_back(); // the password module
    sidebar(routes, QStringLiteral("/sell"), false);
    EXPECT_FALSE(find("module-search"));
    EXPECT_TRUE(find<NavRow>("nav-module-route-sell")->isSelected());

    sidebar(modulesFor("cashier"), QStringLiteral("/sell"), false);
    auto* search = find("module-search");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->toolTip(), english().navSearchShortcut());
    QTest::mouseClick(search, Qt::LeftButton);
    auto* dialog = window().findChild<ModuleSearchDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->hitIds().size(), 5);
}

// Navigating builds the rail again: its list stays scrolled where it was, and scrolls only as
// far as needed to show the row chosen.
TEST_F(WorkspaceSidebarTest, NavigatingKeepsTheListsScrollPlaceAndShowsTheChosenRow)
{
    const std::vector<BusinessModule> modules = modulesFor("owner");
    sidebar(modules, QStringLiteral("/dashboard"), false, Qt::LeftToRight, {1000, 420});
    for (const ModuleGroup& group : groupModules(modules))
        m_providers.notifier(sidebarGroupsProvider).toggle(group.first, false); // all open
    settle();
    QScrollBar* bar = list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200) << "a list that scrolls";
    const BusinessModule last = groupModules(modules).back().second.back();
    const QByteArray lastRow = "nav-module-" + last.id.toLatin1();

    bar->setValue(bar->maximum());
    ASSERT_TRUE(inSight(lastRow.constData()));
    const int scrolled = bar->value();
    moveTo(last.path());
    settle();
    EXPECT_EQ(list()->verticalScrollBar()->value(), scrolled) << "where the person was";
    EXPECT_TRUE(inSight(lastRow.constData()));

    list()->verticalScrollBar()->setValue(0);
    moveTo(last.path() + QStringLiteral("-elsewhere"));
    moveTo(last.path());
    settle();
    EXPECT_TRUE(inSight(lastRow.constData())) << "scrolled to the row chosen from elsewhere";
}

TEST_F(WorkspaceSidebarTest, TheFoldedGroupsMenuNavigates)
{
    sidebar(modulesFor("owner", 2), QStringLiteral("/business/stock"), true);
    auto* inventory = find("nav-group-inventory");
    QTest::mouseClick(inventory, Qt::LeftButton);
    auto* menu = m_sidebar->findChild<QMenu*>("nav-group-menu");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    // Beside the rail, toward the end side and a little up.
    const QPoint corner = inventory->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menu->pos(), corner + QPoint(72, -44));

    QAction* counts = menu->findChild<QAction*>("nav-module-counts");
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->text(), english().invCounts());
    counts->trigger();
    EXPECT_EQ(m_paths, QStringList{QStringLiteral("/business/counts")});
    menu->close();

    QTest::mouseClick(find("nav-group-online"), Qt::LeftButton);
    auto* online = m_sidebar->findChildren<QMenu*>("nav-group-menu").last();
    EXPECT_EQ(online->findChild<QAction*>("nav-module-online-orders")->text(),
              english().opsOnlineOrders() + QStringLiteral("\t2"));
}

TEST_F(WorkspaceSidebarTest, RowsAndHeadersAnnounceTheirState)
{
    sidebar(modulesFor("owner"), QStringLiteral("/business/products"), false);
    auto state = [this](const char* key) {
        return QAccessible::queryAccessibleInterface(find(key))->state();
    };
    EXPECT_TRUE(state("nav-module-products").selected);
    EXPECT_FALSE(state("nav-module-add-product").selected);
    EXPECT_TRUE(state("nav-group-products").expanded);
    EXPECT_TRUE(state("nav-group-inventory").collapsed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find("nav-group-inventory"))->role(),
              QAccessible::Button);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(find("nav-group-inventory"))->text(QAccessible::Name),
        english().grpInventory());
}

TEST_F(WorkspaceSidebarTest, TheRailsContentKeepsToTheStartAndTheBorderToTheEnd)
{
    sidebar(modulesFor("owner"), QStringLiteral("/dashboard"), false, Qt::RightToLeft);
    // Right to left the start is the right edge and the border the rail's leftmost pixel: the
    // content (263 wide, 8 of margin) begins at x 1 and ends at the rail's right edge.
    QWidget* toggle = find("sidebar-toggle");
    EXPECT_EQ(toggle->mapTo(m_sidebar, QPoint(0, 0)).x(), 1 + 8);
    EXPECT_EQ(toggle->mapTo(m_sidebar, QPoint(toggle->width(), 0)).x(),
              WorkspaceSidebar::expandedWidth - 8);
    EXPECT_EQ(find<NavRow>("nav-dashboard")->width(), find<NavRow>("nav-settings")->width());
}

} // namespace
} // namespace pos::test

namespace pos::test {
namespace {

TEST_F(WorkspaceSidebarTest, WhileTheWidthAnimatesTheContentIsAlreadyLaidOutAtTheNewWidth)
{
    sidebar(modulesFor("owner"), QStringLiteral("/dashboard"), false);
    setReducedMotion(false);
    SidebarInputs inputs = m_sidebar->inputs();
    inputs.collapsed = true;
    m_sidebar->setInputs(std::move(inputs));
    // The animation has only started: the rail is still wide, its rows already narrow.
    EXPECT_EQ(m_sidebar->width(), WorkspaceSidebar::expandedWidth);
    QWidget* content = find("nav-module-today")->parentWidget();
    while (content->parentWidget() != m_sidebar)
        content = content->parentWidget();
    EXPECT_EQ(content->width(), WorkspaceSidebar::collapsedWidth - 1);
    EXPECT_TRUE(find("nav-group-products")->inherits("pos::app::NavRow"));
}

} // namespace
} // namespace pos::test
