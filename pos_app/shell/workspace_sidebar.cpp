// Builds the workspace sidebar from its inputs and the remembered sidebar state.
#include "pos_app/shell/workspace_sidebar.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kept_place.h"
#include "pos_app/shell/module_search.h"
#include "pos_app/shell/sidebar_rows.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/menu_placement.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QWindow>

#include <numeric>
#include <optional>

namespace pos::app {
namespace {

constexpr int foldMilliseconds = 180;
constexpr int widthMilliseconds = 200;
// Where the folded group's menu opens, from the row's upper start corner.
constexpr int menuOffsetToEnd = 72;
constexpr int menuOffsetUp = 44;

// Groups that are always listed open, under a label instead of a header.
bool neverFolds(BusinessGroup group)
{
    return group == BusinessGroup::overview || group == BusinessGroup::sales;
}

std::optional<int> badgeTotal(const std::vector<BusinessModule>& members)
{
    const int total = std::accumulate(
        members.begin(), members.end(), 0,
        [](int sum, const BusinessModule& module) { return sum + module.badge.value_or(0); });
    return total;
}

// The chosen entry in sight in the rail's list, clear of the footer below and the search above,
// when any of it is out of sight; a row wholly in sight stays where it is, under the pointer that
// chose it.
void showChosenRow(QWidget* content)
{
    auto* list = content->findChild<QScrollArea*>();
    if (!list || !list->widget())
        return;
    QWidget* viewport = list->viewport();
    for (NavRow* row : list->widget()->findChildren<NavRow*>()) {
        if (!row->isSelected() || !row->isVisibleTo(list->widget()))
            continue;
        const QRect inSight(row->mapTo(viewport, QPoint()), row->size());
        if (!viewport->rect().contains(inSight))
            list->ensureWidgetVisible(row, 0, WorkspaceSidebar::chosenRowMargin);
    }
}

// Qt tells a widget that the pointer came or left only when the pointer moves, so a list
// scrolled under a resting pointer would keep the row it left lit and leave the one now under
// it dark. A move where the pointer is lets Qt tell both.
void hoverFollowsScrolling(QScrollArea* list)
{
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [list] {
        QWidget* viewport = list->viewport();
        QWindow* window = viewport->window()->windowHandle();
        const QPoint pointer = QCursor::pos(viewport->screen());
        // A drag in progress (the scroll bar's handle) owns the pointer until it is let go.
        if (!window || QGuiApplication::mouseButtons().testFlag(Qt::LeftButton) ||
            !viewport->rect().contains(viewport->mapFromGlobal(pointer)))
            return;
        QMouseEvent moved(QEvent::MouseMove, window->mapFromGlobal(QPointF(pointer)),
                          QPointF(pointer), Qt::NoButton, Qt::NoButton,
                          QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &moved);
    });
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setProperty("variant", QStringLiteral("divider"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

struct WorkspaceSidebar::Listening {
    Subscription groups;
};

WorkspaceSidebar::WorkspaceSidebar(Providers& providers, SidebarInputs inputs, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_inputs(std::move(inputs)),
      m_listening(std::make_unique<Listening>())
{
    setObjectName(QStringLiteral("workspace-sidebar"));
    setFixedWidth(m_inputs.collapsed ? collapsedWidth : expandedWidth);
    m_listening->groups = m_providers.listen(sidebarGroupsProvider, [this] { followGroups(); });
    const std::optional<SidebarPlace> left = m_providers.notifier(sidebarPlaceProvider).take();
    // The group the person left stays open as it was shown, as when this rail moves itself.
    if (const auto group = left ? groupOf(left->leftPath) : std::nullopt;
        group && left->leftPath != m_inputs.currentPath && !m_inputs.collapsed)
        m_providers.notifier(sidebarGroupsProvider).keepOpen(*group);
    rebuild();
    // The row chosen stood under the pointer at that place: it is in sight there.
    if (left)
        left->place.applyTo(m_content);
}

WorkspaceSidebar::~WorkspaceSidebar() = default;

void WorkspaceSidebar::setInputs(SidebarInputs inputs)
{
    const bool widthChanges = inputs.collapsed != m_inputs.collapsed;
    const bool moved = inputs.currentPath != m_inputs.currentPath;
    // The group that held the current module was shown open; folding it now would move every row
    // below it, the one just chosen among them, from under the pointer.
    if (const auto left = activeGroup(); moved && left && !m_inputs.collapsed)
        m_providers.notifier(sidebarGroupsProvider).keepOpen(*left);
    m_inputs = std::move(inputs);
    rebuild();
    if (moved) {
        for (NavRow* row : m_content->findChildren<NavRow*>())
            if (row->isSelected())
                row->animateSelection();
    }
    if (!widthChanges)
        return;
    const int from = width(), to = m_inputs.collapsed ? collapsedWidth : expandedWidth;
    delete m_widthMotion;
    m_widthMotion = new QObject(this);
    growFromZero(m_widthMotion, widthMilliseconds,
                 [this, from, to](double t) { setFixedWidth(from + int((to - from) * t)); });
}

std::optional<BusinessGroup> WorkspaceSidebar::activeGroup() const
{
    return groupOf(m_inputs.currentPath);
}

std::optional<BusinessGroup> WorkspaceSidebar::groupOf(const QString& path) const
{
    for (const BusinessModule& module : m_inputs.modules)
        if (module.path() == path)
            return module.group;
    return std::nullopt;
}

void WorkspaceSidebar::go(const QString& path)
{
    if (m_content)
        m_providers.notifier(sidebarPlaceProvider)
            .leave(SidebarPlace{m_inputs.currentPath, KeptPlace::of(m_content)});
    m_inputs.navigate(path);
}

bool WorkspaceSidebar::groupOpen(BusinessGroup group) const
{
    const auto& stored = m_providers.read(sidebarGroupsProvider);
    if (auto found = stored.find(group); found != stored.end())
        return found->second;
    return activeGroup() == group;
}

void WorkspaceSidebar::rebuild()
{
    m_folding.clear();
    // The rows may be in the middle of their own click (navigating hands the rail new inputs):
    // the old content leaves the rail now and is deleted once that event is over. The new one
    // keeps where the list was scrolled to and the row the keyboard was on.
    std::optional<KeptPlace> place;
    if (QWidget* old = std::exchange(m_content, nullptr)) {
        place = KeptPlace::of(old);
        old->hide();
        place->noteFocusLeft();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_content = buildContent();
    m_content->setParent(this);
    placeContent();
    m_content->show();
    if (place)
        place->applyTo(m_content);
    showChosenRow(m_content);
}

QWidget* WorkspaceSidebar::buildContent()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    const bool searchable = std::any_of(m_inputs.modules.begin(), m_inputs.modules.end(),
                                        [](const BusinessModule& m) { return m.hasScreen(); });
    if (searchable) {
        if (m_inputs.collapsed) {
            auto* button = new IconButton(appIcon(Icon::search), l.navSearchModules(),
                                          [this] { openSearch(); });
            button->setObjectName(QStringLiteral("module-search"));
            column->addWidget(button, 0, Qt::AlignHCenter);
        } else {
            column->addWidget(new SearchButton(l.navSearchModules(), l.navSearchShortcut(),
                                               [this] { openSearch(); }));
        }
        column->addSpacing(4);
    }

    auto* listPage = new QWidget;
    auto* list = new QVBoxLayout(listPage);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    if (m_inputs.dashboard)
        list->addWidget(linkRow(*m_inputs.dashboard));
    const auto active = activeGroup();
    for (const auto& [group, members] : groupModules(m_inputs.modules))
        addGroup(list, group, members, active == group);
    list->addStretch(1);
    auto* scroll = new PageScrollArea;
    scroll->setProperty("variant", QStringLiteral("navigation-rail"));
    scroll->setPage(listPage);
    hoverFollowsScrolling(scroll);
    column->addWidget(scroll, 1);

    column->addWidget(divider());
    for (const SidebarLink& link : m_inputs.footer)
        column->addWidget(linkRow(link));
    column->addWidget(toggleRow());
    return content;
}

void WorkspaceSidebar::addGroup(QVBoxLayout* list, BusinessGroup group,
                                const std::vector<BusinessModule>& members, bool active)
{
    const AppLocalizations l = AppLocalizations::of(this);
    if (neverFolds(group)) {
        list->addWidget(makeGroupLabel(groupLabel(group, l), m_inputs.collapsed));
        for (const BusinessModule& module : members)
            list->addWidget(moduleRow(module));
        return;
    }
    if (!m_inputs.collapsed) {
        addFoldingGroup(list, group, members, active);
        return;
    }
    NavRowLook look{.icon = groupIcon(group),
                    .selectedIcon = groupIcon(group, true),
                    .label = groupLabel(group, l),
                    .selected = active,
                    .collapsed = true,
                    .badge = badgeTotal(members),
                    .indented = false,
                    .muted = false,
                    .compactLabel = groupShortLabel(group, l)};
    auto* row = new NavRow(look, {});
    row->setObjectName(QStringLiteral("nav-group-") + groupName(group));
    connect(row, &QAbstractButton::clicked, this,
            [this, row, group, members] { showFoldedMenu(row, group, members); });
    list->addWidget(row);
}

void WorkspaceSidebar::addFoldingGroup(QVBoxLayout* list, BusinessGroup group,
                                       const std::vector<BusinessModule>& members, bool active)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool open = groupOpen(group);
    auto* header = new GroupHeader(
        groupIcon(group), groupIcon(group, true), groupLabel(group, l), open, active,
        badgeTotal(members), [this, group] {
            m_providers.notifier(sidebarGroupsProvider).toggle(group, groupOpen(group));
        });
    header->setObjectName(QStringLiteral("nav-group-") + groupName(group));
    list->addWidget(header);

    auto* rows = new QWidget;
    auto* inRows = new QVBoxLayout(rows);
    inRows->setContentsMargins(0, 0, 0, 0);
    inRows->setSpacing(2);
    for (const BusinessModule& module : members)
        inRows->addWidget(moduleRow(module));
    rows->setVisible(open);
    list->addWidget(rows);
    m_folding[group] = FoldingGroup{header, rows};
}

QWidget* WorkspaceSidebar::moduleRow(const BusinessModule& module)
{
    const QString path = module.path();
    NavRowLook look{.icon = module.icon,
                    .selectedIcon = module.icon,
                    .label = module.title,
                    .selected = m_inputs.currentPath == path,
                    .collapsed = m_inputs.collapsed,
                    .badge = module.badge,
                    .indented = !m_inputs.collapsed,
                    .muted = false,
                    .compactLabel = std::nullopt};
    auto* row = new NavRow(look, [this, path] { go(path); });
    row->setObjectName(QStringLiteral("nav-module-") + module.id);
    return row;
}

QWidget* WorkspaceSidebar::linkRow(const SidebarLink& link)
{
    NavRowLook look{.icon = link.icon,
                    .selectedIcon = link.selectedIcon,
                    .label = link.title,
                    .selected = m_inputs.currentPath == link.path,
                    .collapsed = m_inputs.collapsed,
                    .badge = std::nullopt,
                    .indented = false,
                    .muted = false,
                    .compactLabel = std::nullopt};
    const QString path = link.path;
    auto* row = new NavRow(look, [this, path] { go(path); });
    row->setObjectName(QStringLiteral("nav-") + link.id);
    return row;
}

QWidget* WorkspaceSidebar::toggleRow()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool collapsed = m_inputs.collapsed;
    // Collapsed, the arrow points the way the rail would grow; expanded, the way it would shrink.
    const QIcon arrow = appIcon(collapsed ? Icon::doubleArrowEnd : Icon::doubleArrowStart,
                                IconWeight::regular, layoutDirection());
    NavRowLook look{.icon = arrow,
                    .selectedIcon = arrow,
                    .label = collapsed ? l.navExpand() : l.navCollapse(),
                    .selected = false,
                    .collapsed = collapsed,
                    .badge = std::nullopt,
                    .indented = false,
                    .muted = true,
                    .compactLabel = QString()};
    auto* row = new NavRow(look, [this, collapsed] {
        m_providers.notifier(sidebarCollapsedProvider).set(!collapsed);
    });
    row->setObjectName(QStringLiteral("sidebar-toggle"));
    return row;
}

void WorkspaceSidebar::showFoldedMenu(QWidget* row, BusinessGroup group,
                                      const std::vector<BusinessModule>& members)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("nav-group-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* heading = new QWidgetAction(menu);
    auto* headingText = new ThemedText(groupLabel(group, l), TextLook(TextRole::titleSmall),
                                       ColorRef::role(&ColorScheme::onSurfaceVariant));
    headingText->setContentsMargins(12, 8, 12, 4);
    heading->setDefaultWidget(headingText);
    menu->addAction(heading);
    const AppTheme& theme = themeOf(this);
    for (const BusinessModule& module : members) {
        const QString path = module.path();
        const bool current = path == m_inputs.currentPath;
        QString text = module.title;
        // After a tab, Qt sets the count apart at the end of the item, where shortcuts go.
        if (module.badge && *module.badge >= 1)
            text += QLatin1Char('\t') + QString::number(*module.badge);
        QAction* item =
            menu->addAction(tintedIcon(module.icon, 20,
                                       theme.color(current ? &ColorScheme::primary
                                                           : &ColorScheme::onSurfaceVariant)),
                            text);
        item->setObjectName(QStringLiteral("nav-module-") + module.id);
        connect(item, &QAction::triggered, this, [this, path] { go(path); });
    }
    // Its start corner beside the rail, toward the page: the top-right one in a right-to-left
    // window, whose rail stands at the right edge; always inside the window.
    const QPoint corner = isRightToLeft()
        ? row->rect().topRight() - QPoint(menuOffsetToEnd, menuOffsetUp)
        : row->rect().topLeft() + QPoint(menuOffsetToEnd, -menuOffsetUp);
    keepMenuInWindow(menu, row);
    menu->popup(
        menuPlace(menu->sizeHint(), row->mapToGlobal(corner), layoutDirection(), menuRoom(*row))
            .topLeft());
}

void WorkspaceSidebar::followGroups()
{
    for (auto& [group, folding] : m_folding)
        fold(folding, groupOpen(group));
}

void WorkspaceSidebar::fold(FoldingGroup& folding, bool open)
{
    if (folding.header->expanded() == open)
        return;
    folding.header->setOpen(open);
    QWidget* rows = folding.rows;
    delete folding.motion;
    folding.motion = new QObject(rows);
    rows->setMaximumHeight(open ? 0 : rows->height());
    rows->setVisible(true);
    const int full = rows->sizeHint().height();
    growFromZero(folding.motion, foldMilliseconds, [rows, open, full](double t) {
        const double shown = open ? t : 1.0 - t;
        rows->setMaximumHeight(int(full * shown));
        if (t >= 1.0) {
            rows->setMaximumHeight(QWIDGETSIZE_MAX);
            rows->setVisible(open);
        }
    });
}

void WorkspaceSidebar::placeContent()
{
    if (!m_content)
        return;
    // Laid out at once at the width the rail is heading for, and clipped by the rail while it
    // gets there; the last pixel is the rail's border.
    const int contentWidth = (m_inputs.collapsed ? collapsedWidth : expandedWidth) - 1;
    const int x = isRightToLeft() ? width() - contentWidth : 0;
    m_content->setGeometry(x, 0, contentWidth, height());
}

void WorkspaceSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppTheme& theme = themeOf(this);
    painter.fillRect(rect(), theme.color(&ColorScheme::surfaceContainerLow));
    const int edge = isRightToLeft() ? 0 : width() - 1;
    painter.fillRect(QRect(edge, 0, 1, height()), theme.color(&ColorScheme::outlineVariant));
}

void WorkspaceSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void WorkspaceSidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        rebuild();
}

void WorkspaceSidebar::openSearch()
{
    showModuleSearch(this, m_inputs.modules, [this](const QString& path) { go(path); });
}

} // namespace pos::app
