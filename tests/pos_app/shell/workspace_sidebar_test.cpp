// The workspace sidebar: the collapsed choice, folding groups, badges, the narrow rail, the search
// control and the folded group's menu.
#include "pos_app/shell/module_search.h"
#include "pos_app/shell/sidebar_rows.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/shell/shell_fixture.h"

#include <QAccessible>
#include <QCursor>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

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
            .dashboard =
                SidebarLink{appIcon(Icon::dashboard), QStringLiteral("dashboard"),
                            QStringLiteral("/dashboard"),
                            appIcon(Icon::dashboard, IconWeight::bold), QStringLiteral("Business")},
            .modules = modules,
            .footer = {SidebarLink{appIcon(Icon::gear), QStringLiteral("settings"),
                                   QStringLiteral("/settings"), appIcon(Icon::gear),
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
        return row && row->isVisibleTo(m_sidebar) &&
            list()->viewport()->rect().contains(inList(row));
    }
    // A rail too short for its list, every group open, whose rows navigate as the shell's do:
    // the rail is built again in the row's own click.
    void longListInShortRail()
    {
        const std::vector<BusinessModule> modules = modulesFor("owner");
        sidebar(modules, QStringLiteral("/dashboard"), false, Qt::LeftToRight, {1000, 420});
        for (const ModuleGroup& group : groupModules(modules))
            m_providers.notifier(sidebarGroupsProvider).toggle(group.first, false);
        SidebarInputs inputs = m_sidebar->inputs();
        inputs.navigate = [this](const QString& path) { moveTo(path); };
        m_sidebar->setInputs(std::move(inputs));
        settle();
        ASSERT_GT(list()->verticalScrollBar()->maximum(), 200) << "a list that scrolls";
    }
    // The row or header at `global`, if any.
    NavControl* controlAt(QPoint global)
    {
        for (QWidget* widget = m_sidebar->childAt(m_sidebar->mapFromGlobal(global)); widget;
             widget = widget->parentWidget())
            if (auto* control = qobject_cast<NavControl*>(widget))
                return control;
        return nullptr;
    }
    // Where `row` stands in the list's viewport.
    QRect inList(const QWidget* row)
    {
        return QRect(row->mapTo(list()->viewport(), QPoint()), row->size());
    }
    // The module rows in the list, top to bottom, each with where it stands in the viewport.
    std::vector<std::pair<QString, QRect>> moduleRows()
    {
        std::vector<std::pair<QString, QRect>> rows;
        for (NavRow* row : list()->widget()->findChildren<NavRow*>())
            if (row->isVisibleTo(m_sidebar) && row->objectName().startsWith("nav-module-"))
                rows.emplace_back(row->objectName(), inList(row));
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.second.top() < b.second.top(); });
        return rows;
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

// Qt tells a row that the pointer came or left only when the pointer moves: a list scrolled under
// a resting pointer lights the row now under it, and no other.
TEST_F(WorkspaceSidebarTest, AListScrolledUnderARestingPointerLightsOnlyTheRowUnderIt)
{
    longListInShortRail();
    QWidget* viewport = list()->viewport();
    const auto rows = moduleRows();
    const auto resting = std::find_if(rows.begin(), rows.end(), [viewport](const auto& row) {
        return row.second.top() >= viewport->height() / 3;
    });
    ASSERT_NE(resting, rows.end());
    const QPoint spot = viewport->mapToGlobal(resting->second.center());
    QCursor::setPos(spot);
    settle();
    QScrollBar* bar = list()->verticalScrollBar();
    const auto lit = [this] {
        QList<NavControl*> lit;
        for (NavControl* control : m_sidebar->findChildren<NavControl*>())
            if (control->underMouse())
                lit.append(control);
        return lit;
    };
    ASSERT_EQ(lit(), QList<NavControl*>{controlAt(spot)}) << "the pointer rests on a row";

    const auto wheel = [viewport, spot](int notches) {
        QWheelEvent turned(viewport->mapFromGlobal(QPointF(spot)), QPointF(spot), {},
                           {0, -120 * notches}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                           false);
        QCoreApplication::sendEvent(viewport, &turned);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> scrolls{
        {"the wheel down", [&] { wheel(2); }},
        {"the wheel up", [&] { wheel(-1); }},
        {"the bar to the end", [&] { bar->setValue(bar->maximum()); }},
        {"the bar to the top", [&] { bar->setValue(0); }},
    };
    for (const auto& [how, scroll] : scrolls) {
        const int before = bar->value();
        NavControl* was = controlAt(spot);
        scroll();
        settle();
        ASSERT_NE(bar->value(), before) << how;
        ASSERT_NE(controlAt(spot), was) << how << ": something else under the pointer";
        const QList<NavControl*> under =
            controlAt(spot) ? QList<NavControl*>{controlAt(spot)} : QList<NavControl*>{};
        EXPECT_EQ(lit(), under) << how;
    }
}

// Choosing a row that is wholly in sight leaves the list as it stands, so the next row stays
// under the pointer, even a row right against the footer; a row partly out of sight comes just
// into sight, clear of the edge that cut it (the footer below, the search above).
TEST_F(WorkspaceSidebarTest, ChoosingARowScrollsOnlyToBringItWhollyIntoSight)
{
    longListInShortRail();
    const auto bar = [this] { return list()->verticalScrollBar(); };
    const int end = bar()->maximum();
    const int bottom = list()->viewport()->height();
    const int margin = WorkspaceSidebar::chosenRowMargin;
    // The module rows where they stand in the whole list, unscrolled.
    const auto rows = moduleRows();
    const size_t mid = rows.size() / 2;
    enum class Then { staysPut, clearAtTop, clearAtBottom };
    struct Case {
        const char* where;
        size_t row;
        int scrolled; // the list's position before the row is chosen
        Then then;
    };
    const auto page = [&](size_t i) { return rows[i].second; };
    const std::vector<Case> cases{
        {"in sight at the top", 1, 0, Then::staysPut},
        {"in sight mid-list", mid, page(mid).top() - bottom / 2, Then::staysPut},
        {"in sight against the footer", mid + 1, page(mid + 1).bottom() + 1 - bottom,
         Then::staysPut},
        {"in sight at the end", rows.size() - 1, end, Then::staysPut},
        {"cut by the footer", mid - 1, page(mid - 1).center().y() - bottom, Then::clearAtBottom},
        {"cut at the top", mid + 2, page(mid + 2).center().y(), Then::clearAtTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        bar()->setValue(c.scrolled);
        settle();
        ASSERT_EQ(bar()->value(), c.scrolled);
        const QByteArray name = rows[c.row].first.toLatin1();
        auto* row = find<NavRow>(name.constData());
        const QRect was = inList(row);
        const QRect shown = was.intersected(list()->viewport()->rect());
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_FALSE(row->isSelected());
        QTest::mouseClick(row, Qt::LeftButton, {}, shown.center() - was.topLeft());
        settle();
        row = find<NavRow>(name.constData());
        ASSERT_TRUE(row->isSelected());
        const QRect now = inList(row);
        switch (c.then) {
        case Then::staysPut:
            EXPECT_EQ(bar()->value(), c.scrolled);
            EXPECT_EQ(now, was);
            break;
        case Then::clearAtTop:
            EXPECT_EQ(now.top(), margin);
            break;
        case Then::clearAtBottom:
            EXPECT_EQ(now.bottom(), bottom - 1 - margin);
            break;
        }
    }
}

// The group that held the current row was shown open: choosing a row further down in another
// group leaves it open, so the rows below it do not move up under the pointer.
TEST_F(WorkspaceSidebarTest, ChoosingARowInAnotherGroupMovesNoRowUnderThePointer)
{
    sidebar(modulesFor("owner"), QStringLiteral("/business/products"), false);
    SidebarInputs inputs = m_sidebar->inputs();
    inputs.navigate = [this](const QString& path) { moveTo(path); };
    m_sidebar->setInputs(std::move(inputs));
    QTest::mouseClick(find("nav-group-inventory"), Qt::LeftButton);
    settle();
    const QPoint stock = find("nav-module-stock")->mapTo(m_sidebar, QPoint());
    QTest::mouseClick(find("nav-module-stock"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(find<NavRow>("nav-module-stock")->isSelected());
    EXPECT_EQ(find("nav-module-stock")->mapTo(m_sidebar, QPoint()), stock);
    EXPECT_EQ(find<GroupHeader>("nav-group-products")->expanded(), true);
}

// Every page has a shell of its own: a row's click builds the next page with a new rail. The row
// chosen, and every row around it, stays where it stood under the pointer, in a list scrolled
// anywhere, from the group that held the page the person left to another one.
TEST_F(WorkspaceSidebarTest, TheRailOfTheNextPageKeepsTheRowUnderThePointer)
{
    const std::vector<BusinessModule> modules = modulesFor("owner");
    sidebar(modules, QStringLiteral("/business/products"), false, Qt::LeftToRight, {1000, 420});
    // As the router does: the page and its rail are built anew, the old ones go afterwards.
    const std::function<void(const QString&)> route = [this, &route](const QString& path) {
        SidebarInputs inputs = m_sidebar->inputs();
        inputs.currentPath = path;
        inputs.navigate = route;
        WorkspaceSidebar* old = m_sidebar;
        m_sidebar = new WorkspaceSidebar(m_providers, std::move(inputs));
        delete window().layout()->replaceWidget(old, m_sidebar);
        old->hide();
        old->deleteLater();
        m_sidebar->show();
    };
    {
        SidebarInputs inputs = m_sidebar->inputs();
        inputs.navigate = route;
        m_sidebar->setInputs(std::move(inputs));
    }
    // Every group open but the page's, which is open for holding it.
    for (const ModuleGroup& group : groupModules(modules))
        if (group.first != BusinessGroup::products)
            m_providers.notifier(sidebarGroupsProvider).toggle(group.first, false);
    settle();
    QScrollBar* bar = list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100) << "a list that scrolls";
    for (const int scrolled : {bar->maximum(), bar->maximum() / 2, 0}) {
        SCOPED_TRACE(scrolled);
        list()->verticalScrollBar()->setValue(scrolled);
        settle();
        const auto before = moduleRows();
        // The row nearest the middle of the list's view that is wholly in sight and not chosen.
        const int middle = list()->viewport()->height() / 2;
        QByteArray chosen;
        for (const auto& [name, at] : before)
            if (list()->viewport()->rect().contains(at) &&
                !find<NavRow>(name.toLatin1().constData())->isSelected() &&
                (chosen.isEmpty() ||
                 std::abs(at.center().y() - middle) <
                     std::abs(inList(find(chosen.constData())).center().y() - middle)))
                chosen = name.toLatin1();
        ASSERT_FALSE(chosen.isEmpty());
        QWidget* row = find(chosen.constData());
        const QRect was(row->mapTo(&window(), QPoint()), row->size());
        QTest::mouseClick(row, Qt::LeftButton);
        settle();
        ASSERT_TRUE(find<NavRow>(chosen.constData())->isSelected()) << "the new rail";
        EXPECT_EQ(QRect(find(chosen.constData())->mapTo(&window(), QPoint()),
                        find(chosen.constData())->size()),
                  was);
        EXPECT_EQ(moduleRows(), before) << "no row moved";
    }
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

// Right to left the rail stands at the window's right edge: the folded group's menu opens toward
// the page, its top-right corner beside the rail, and never past the window's edges, even from
// the last group of a short window.
TEST_F(WorkspaceSidebarTest, TheFoldedGroupsMenuOpensInsideTheWindowInBothDirections)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        sidebar(modulesFor("owner"), QStringLiteral("/business/stock"), true, direction,
                {700, 520});
        const QRect shown(window().mapToGlobal(QPoint()), window().size());
        for (const char* group : {"nav-group-inventory", "nav-group-settings"}) {
            SCOPED_TRACE(group);
            auto* row = find(group);
            ASSERT_TRUE(row);
            QTest::mouseClick(row, Qt::LeftButton);
            QMenu* menu = m_sidebar->findChildren<QMenu*>("nav-group-menu").last();
            ASSERT_TRUE(menu->isVisible());
            EXPECT_TRUE(shown.contains(menu->geometry()));
            const QRect rail(m_sidebar->mapToGlobal(QPoint()), m_sidebar->size());
            if (direction == Qt::RightToLeft)
                EXPECT_LT(menu->geometry().left(), rail.left()) << "toward the page";
            else
                EXPECT_GT(menu->geometry().right(), rail.right()) << "toward the page";
            menu->close();
        }
    }
}

// The collapsed rail names each group by a word of its own: the group of the devices is no
// second "Settings" beside the footer's.
TEST_F(WorkspaceSidebarTest, TheNarrowRailNamesNoPlaceTwice)
{
    sidebar(modulesFor("owner"), QStringLiteral("/business/stock"), true);
    QStringList names;
    for (NavRow* row : m_sidebar->findChildren<NavRow*>())
        if (row->isVisibleTo(m_sidebar))
            for (ThemedText* text : row->findChildren<ThemedText*>())
                if (text->isVisibleTo(row) && !text->text().isEmpty())
                    names << text->text();
    ASSERT_TRUE(names.contains(QStringLiteral("Settings")));
    EXPECT_EQ(names.count(QStringLiteral("Settings")), 1) << names.join(", ").toStdString();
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
