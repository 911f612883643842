// Builds the shell and rebuilds its navigation when the sessions, the sidebar's state or the
// window's width class change.
#include "pos_app/shell/app_shell.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/manager/manager_session.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/shell/bottom_navigation.h"
#include "pos_app/shell/module_search.h"
#include "pos_app/shell/shell_navigation.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/shell/staff_chip.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/shell/sync_status_area.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/shell/workspace_sidebar.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/shift_holder.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/focus_keeper.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_stack.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Frames a page with the app bar on top and navigation fitted to the window: a sidebar rail beside
// the page, or a bar below it when the width class is compact. Window, language and provider
// changes all lead to refresh, which updates the staff chip, condenses what the navigation depends
// on into a key and rearranges only when that key differs. arrangeRail and arrangeBottomBar move
// the same m_body between the two forms, so the page survives the switch. Links in either form go
// through navigate, which lets the page object before it is left.
constexpr int barEndGap = 16;

SidebarLink dashboardLink(const AppLocalizations& l)
{
    return {appIcon(Icon::dashboard), QStringLiteral("dashboard"), QStringLiteral("/dashboard"),
            appIcon(Icon::dashboard, IconWeight::bold),
            destinationLabel(Destination::dashboard, l)};
}

SidebarLink settingsLink(const AppLocalizations& l)
{
    return {appIcon(Icon::gear), QStringLiteral("settings"), QStringLiteral("/settings"),
            appIcon(Icon::gear, IconWeight::bold), destinationLabel(Destination::settings, l)};
}

// A column whose Tab order stays inside it until all of its controls were visited.
QWidget* traversalGroup(QWidget* content, const QString& name)
{
    auto* group = new QWidget;
    group->setObjectName(name);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
    return group;
}

// The modules' badges as a key part: a new count rebuilds the navigation.
QString badgesOf(const std::vector<BusinessModule>& modules)
{
    // Two modules with badges 3 and 12 give "a=3,b=12"; a module without a badge adds nothing, so
    // a badge that appears or goes also changes the key.
    QStringList badges;
    for (const BusinessModule& module : modules)
        if (module.badge)
            badges << module.id + QLatin1Char('=') + QString::number(*module.badge);
    return badges.join(QLatin1Char(','));
}

// The open shift's holder when that is not the person signed in.
std::optional<QString> otherHolder(const std::optional<ShiftHolder>& holder,
                                   const StaffSession& staff)
{
    // A holder without a name counts as none, as there would be nothing to show on the chip.
    if (!holder || !holder->name || holder->staffId == staff.userId)
        return std::nullopt;
    return QString::fromStdString(*holder->name);
}

} // namespace

// Takes the page into its own widget tree through the layouts. followWindow comes last because it
// can lead to refresh, which needs the chip's slot and the middle area in place.
AppShell::AppShell(Providers& providers, Destination destination, QWidget* page,
                   std::optional<QString> currentPath, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_destination(destination),
      m_currentPath(std::move(currentPath)), m_watch(this, providers, [this] { refresh(); }),
      m_page(page), m_body(new QWidget), m_chipSlot(new QWidget), m_middle(new QWidget)
{
    setObjectName(QStringLiteral("app-shell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeAppBar());

    m_body->setObjectName(QStringLiteral("shell-body"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(new TillStatusBanner(providers));
    body->addWidget(traversalGroup(m_page, QStringLiteral("shell-page")), 1);

    auto* middle = new QHBoxLayout(m_middle);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // The body starts directly in the middle area, the form the bottom bar uses; arrangeRail moves
    // it into a row of its own.
    middle->addWidget(m_body);
    column->addWidget(m_middle, 1);
    followWindow();
}

AppShell::~AppShell() = default;

WorkspaceSidebar* AppShell::sidebar() const
{
    return m_sidebar;
}

BottomNavigation* AppShell::bottomNavigation() const
{
    return m_bottom;
}

StaffChip* AppShell::staffChip() const
{
    return m_chip;
}

QString AppShell::currentPath() const
{
    return m_currentPath.value_or(destinationPath(m_destination));
}

QWidget* AppShell::makeAppBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("app-bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setProperty("variant", QStringLiteral("app-bar"));
    bar->setFixedHeight(64);
    auto* row = new QHBoxLayout(bar);
    // The gaps are spacings, not margins: a layout turns its items round in a right-to-left
    // page but keeps its margins where they are.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(16);
    row->addWidget(new BrandTitle(28), 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* chipRow = new QHBoxLayout(m_chipSlot);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addSpacing(barEndGap); // after the chip, which goes in front of it
    // Hiding the whole slot also takes away the gap after the chip while nobody is signed in.
    m_chipSlot->hide();
    row->addWidget(m_chipSlot, 0, Qt::AlignVCenter);
    row->addWidget(new SupportAction(m_providers), 0, Qt::AlignVCenter);
    row->addWidget(new SyncStatusArea(m_providers), 0, Qt::AlignVCenter);
    row->addSpacing(barEndGap);
    return bar;
}

int AppShell::windowWidth() const
{
    // The window's width, not the shell's own, decides the layout class and whether the sidebar is
    // collapsed.
    return window()->width();
}

// May be called at any time and as often as wanted: with an unchanged key it updates the chip and
// the module list and leaves the navigation standing.
void AppShell::refresh()
{
    // Until it is shown the shell may not be in its window yet, and a navigation built for the
    // wrong width would be rebuilt, the sidebar animating to its width, once it is.
    if (!isVisible())
        return;
    // The watches are taken afresh on each run because some are conditional: the shift holder is
    // watched only with a chip, the modules only with the rail.
    m_watch.restart();
    const auto& staff = m_watch.watch(staffSessionProvider);
    const auto& manager = m_watch.watch(managerSessionProvider);
    const auto& stored = m_watch.watch(sidebarCollapsedProvider);
    const int width = windowWidth();
    m_layoutClass = layoutClassFor(width);
    const QString name = staff ? QString::fromStdString(staff->name) : QString();
    placeStaffChip(staff ? &name : nullptr, width >= mediumFromWidth);
    // Dereferencing `staff` counts on placeStaffChip having left no chip when nobody is signed in.
    if (m_chip)
        m_chip->setShiftHolder(otherHolder(m_watch.watch(shiftHolderProvider), *staff));

    const bool rail = m_layoutClass != LayoutClass::compact;
    const std::optional<std::string> role = businessRole(manager);
    // Only the rail lists modules, so only it follows their badges.
    m_modules =
        rail ? shellModules(m_watch, AppLocalizations::of(this)) : std::vector<BusinessModule>{};
    // Whatever should redraw the navigation has to be part of this key. An open rail for a
    // signed-in cashier without a manager could read "rail|cashier|-|en_GB|a=3"; resizing within
    // the same class leaves it as it is, while collapsing the sidebar turns "rail" into
    // "narrow-rail".
    const QString key =
        QStringList{
            rail ? (sidebarCollapsed(stored, width) ? QStringLiteral("narrow-rail")
                                                    : QStringLiteral("rail"))
                 : QStringLiteral("bar"),
            staff ? QString::fromStdString(staff->role) : QStringLiteral("-"),
            role ? QString::fromStdString(*role) : QStringLiteral("-"),
            locale().name(),
            badgesOf(m_modules),
        }
            .join(QLatin1Char('|'));
    if (key == m_navigationKey)
        return;
    m_navigationKey = key;
    if (rail)
        arrangeRail();
    else
        arrangeBottomBar();
}

// A null name means nobody is signed in. The name is copied, so the pointer need only be valid
// during the call.
void AppShell::placeStaffChip(const QString* name, bool showsName)
{
    if (!name) {
        delete m_chip;
        m_chipSlot->hide();
        return;
    }
    // The chip is replaced only for another name; a mere change of width goes through setShowsName
    // below.
    if (!m_chip || m_chipName != *name) {
        delete m_chip;
        m_chip = new StaffChip(*name);
        m_chipName = *name;
        // Index 0 puts the chip in front of the spacing that makeAppBar already placed in the
        // slot.
        static_cast<QBoxLayout*>(m_chipSlot->layout())->insertWidget(0, m_chip);
    }
    m_chip->setShowsName(showsName);
    m_chipSlot->show();
}

// Builds the row of sidebar and body on the first call, or after the bottom bar was in use;
// otherwise it only hands new inputs to the standing sidebar.
void AppShell::arrangeRail()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const std::vector<Destination> visible = visibleDestinations(m_providers);
    const bool hasDashboard =
        std::find(visible.begin(), visible.end(), Destination::dashboard) != visible.end();
    SidebarInputs inputs{
        .dashboard = hasDashboard ? std::optional(dashboardLink(l)) : std::nullopt,
        .modules = m_modules,
        .footer = {settingsLink(l)},
        .currentPath = currentPath(),
        .collapsed = sidebarCollapsed(m_providers.read(sidebarCollapsedProvider), windowWidth()),
        .navigate = [this](const QString& path) { navigate(path); },
    };
    if (m_bottom) {
        // Hidden at once, as deleteLater removes the bar only when control is back in the event
        // loop.
        m_bottom->hide();
        m_bottom->deleteLater();
    }
    if (m_sidebar) {
        m_sidebar->setInputs(std::move(inputs));
        return;
    }
    // Made before the body moves, because a widget loses the keyboard focus when it changes
    // parents, and kept until the function ends, after the body is shown again.
    const FocusKeeper keeper(m_body);
    auto* row = new QWidget;
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(0);
    m_sidebar = new WorkspaceSidebar(m_providers, std::move(inputs));
    QWidget* navigation = traversalGroup(m_sidebar, QStringLiteral("shell-navigation"));
    navigation->setAccessibleName(l.navigationLabel());
    across->addWidget(navigation);
    across->addWidget(m_body, 1);
    // The search reads m_modules when it opens, so it offers the list of the latest refresh rather
    // than the one from when the rail was built.
    m_rail = new ModuleSearchShortcut(
        [this] {
            showModuleSearch(this, m_modules, [this](const QString& path) { navigate(path); });
        },
        row);
    m_middle->layout()->addWidget(m_rail);
    // Qt hides a widget that is given a new parent, so the body has to be shown again.
    m_body->show();
}

void AppShell::arrangeBottomBar()
{
    if (m_rail) {
        const FocusKeeper keeper(m_body);
        // The body must leave the rail before the rail is deleted, or it would be destroyed with
        // it as a child, page included. The sidebar does go with the rail, hence both pointers are
        // cleared.
        m_middle->layout()->addWidget(m_body);
        m_body->show();
        m_rail->hide();
        m_rail->deleteLater();
        m_rail = nullptr;
        m_sidebar = nullptr;
    }
    if (m_bottom) {
        m_bottom->hide();
        m_bottom->deleteLater();
    }
    // Unlike the sidebar, the bar is built anew on each call, so its entries and texts always
    // follow the current role and language.
    m_bottom = new BottomNavigation(m_providers,
                                    bottomBarFor(visibleDestinations(m_providers), m_destination),
                                    m_destination, [this](const QString& path) { navigate(path); });
    static_cast<QVBoxLayout*>(layout())->addWidget(m_bottom);
}

// Acts only when the focus is inside the shell but outside the page, for instance on a navigation
// link; a focus already in the page stays where it is.
void AppShell::focusIntoPage()
{
    const QWidget* focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused) || m_page == focused || m_page->isAncestorOf(focused))
        return;
    if (!focusFirstField(m_page))
        m_page->setFocus(Qt::OtherFocusReason);
}

void AppShell::navigate(const QString& path)
{
    // The page goes with the shell: what holds typed values or a running write is asked first.
    leaveWhenLet(m_page, [router = m_providers.read(routerProvider), path] { router->go(path); });
}

void AppShell::followWindow()
{
    QWidget* current = window();
    if (current != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = current;
        // A shell that is its own window needs no filter, as event sees its resizes directly.
        if (current != this)
            current->installEventFilter(this);
    }
    // Runs even when the window is the same: the call from the constructor ends early because the
    // shell is not visible yet, and the Show event is what first builds the navigation.
    refresh();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        refresh();
    // The event is only observed; the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

bool AppShell::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show: // an ancestor may have moved into another window
        followWindow();
        break;
    case QEvent::Resize:
        if (window() == this)
            refresh();
        break;
    case QEvent::LanguageChange:
        // Cleared so that the navigation is rebuilt with the new texts even if the other parts of
        // the key are unchanged.
        m_navigationKey.clear();
        refresh();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace pos::app
