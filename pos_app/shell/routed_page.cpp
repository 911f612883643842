// Builds the page of each location and follows the router's moves.
#include "pos_app/shell/routed_page.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/router/route_table.h"
#include "pos_app/shell/app_shell.h"
#include "pos_app/shell/business_workspace.h"
#include "pos_app/shell/keyboard_scanner_listener.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/shell/shell_navigation.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"

#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/swap_page.h"

#include <QStackedLayout>

namespace pos::app {

// Turns a router location into widgets on screen. RoutedPage follows locationChanged and, for each
// location, has buildRoutedShell match the route and make a new AppShell around its screen, puts
// the scanner listener around that and swaps the result into its stack. A module location gets a
// BusinessModulePage inside the shell, which picks between the workspace and the dashboard by
// itself and does so again when the sessions it watches change, without a router move.
QWidget* wrapRoutedPage(QWidget* page, Providers& providers)
{
    return new KeyboardScannerListener(page, providers);
}

AppShell* buildRoutedShell(Providers& providers, const QString& location)
{
    const RouteMatch route = matchRoute(location);
    const Destination destination = destinationAt(route.placePath).value_or(Destination::sell);
    if (route.moduleId)
        return new AppShell(providers, destination,
                            new BusinessModulePage(providers, *route.moduleId),
                            QLatin1String(businessPrefix) + *route.moduleId);
    // The screen table's keys of the six places are their names. Each place has a page stack of
    // its own, so that the pages it opens (the settings hub's device pages) stay in the shell.
    return new AppShell(providers, destination,
                        new PageStack(makeScreen(destinationName(destination), providers)));
}

RoutedPage::RoutedPage(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("routed-page"));
    const std::shared_ptr<AppRouter>& router = providers.read(routerProvider);
    connect(router.get(), &AppRouter::locationChanged, this,
            [this](const QString& location) { show(location); });
    // The signal reports later moves, so the location the router already has is shown here by
    // hand; without this the page would stay empty until the first move.
    show(router->location());
}

AppShell* RoutedPage::shell() const
{
    return m_shell;
}

void RoutedPage::show(const QString& location)
{
    m_shell = buildRoutedShell(m_providers, location);
    swapPage(*m_stack, wrapRoutedPage(m_shell, m_providers));
    // Focus goes in last, after the swap has put the shell into the stack.
    m_shell->focusIntoPage();
}

BusinessModulePage::BusinessModulePage(Providers& providers, QString moduleId, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_moduleId(std::move(moduleId)),
      m_watch(this, providers, [this] { refresh(); }), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("business-module-page"));
    refresh();
}

void BusinessModulePage::refresh()
{
    m_watch.restart();
    const AppLocalizations l = AppLocalizations::of(this);
    std::optional<BusinessModule> found;
    for (BusinessModule& module : shellModules(m_watch, l))
        if (module.id == m_moduleId && module.hasScreen()) {
            // The loop runs over a temporary vector, so the module is moved out before that vector
            // goes away.
            found = std::move(module);
            break;
        }
    const std::optional<QString> shown = found ? std::optional(found->id) : std::nullopt;
    // The same module keeps its widget, so a new pending-order count does not rebuild the page
    // under the user. m_built is needed because an empty m_shownModule stands both for the
    // dashboard and for nothing built yet.
    if (m_built && shown == m_shownModule)
        return;
    QWidget* next = found
        ? new BusinessWorkspace(
              m_providers, *found,
              [this] { m_providers.read(routerProvider)->go(QStringLiteral("/dashboard")); },
              l.navBusiness())
        : makeScreen(QString::fromLatin1(screen_key::dashboard), m_providers);
    swapPage(*m_stack, next);
    m_shownModule = shown;
    m_built = true;
}

} // namespace pos::app
