// Which places and modules the navigation shows.
#include "pos_app/shell/shell_navigation.h"

#include "pos_app/manager/manager_session.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/state/view_watch.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pending_orders.h"
#include "pos_app/state/staff_session.h"

#include <algorithm>

namespace pos::app {
namespace {

// Works out the navigation from the staff and manager sessions. visibleDestinations settles which
// places show; shellModules filters its till routes by that and, once a manager session yields a
// role, hands them to the module catalogue; bottomBarFor splits a list of visible places between
// the bar and its sheet. positionOf serves the last two, with -1 for a place that is not listed.
int positionOf(const std::vector<Destination>& list, Destination destination)
{
    const auto found = std::find(list.begin(), list.end(), destination);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

std::vector<Destination> visibleDestinations(const std::optional<StaffSession>& staff,
                                             const std::optional<ManagerSession>& manager)
{
    // All three conditions must hold to hide the dashboard; with nobody signed in it stays
    // visible.
    const bool hideDashboard = staff && !manager && !BusinessAccess(staff->role).manages();
    std::vector<Destination> visible;
    for (Destination destination : allDestinations)
        if (!(hideDashboard && destination == Destination::dashboard))
            visible.push_back(destination);
    return visible;
}

std::vector<Destination> visibleDestinations(Providers& providers)
{
    return visibleDestinations(providers.read(staffSessionProvider),
                               providers.read(managerSessionProvider));
}

std::vector<BusinessModule> shellModules(ViewWatch& watch, const AppLocalizations& l)
{
    const auto& manager = watch.watch(managerSessionProvider);
    const std::vector<Destination> visible =
        visibleDestinations(watch.watch(staffSessionProvider), manager);
    std::vector<RouteRecord> routes;
    for (Destination destination :
         {Destination::sell, Destination::sales, Destination::quotations, Destination::shift})
        if (positionOf(visible, destination) >= 0)
            routes.push_back({BusinessGroup::sales, destinationIcon(destination),
                              destinationPath(destination), destinationLabel(destination, l)});
    const std::optional<std::string> role = businessRole(manager);
    // Without a role the till routes are the whole sidebar, and the pending orders are not
    // watched.
    if (!role) {
        std::vector<BusinessModule> modules;
        for (const RouteRecord& record : routes)
            modules.push_back(routeModule(record));
        return modules;
    }
    // Stays empty, not zero, until the count has loaded.
    std::optional<int> badge;
    if (BusinessAccess(*role).manages())
        if (const auto& pending = watch.watch(pendingOrdersProvider); pending.hasData())
            badge = pending.value();
    return businessModules(l, badge, *role, routes);
}

BottomBar bottomBarFor(const std::vector<Destination>& visible, Destination current)
{
    BottomBar bar;
    const bool overflows = static_cast<int>(visible.size()) > BottomBar::maxItems;
    // The last slot goes to the "more" item: six places give four in the bar and two in the sheet,
    // while five all fit.
    const auto inBar = overflows ? visible.begin() + (BottomBar::maxItems - 1) : visible.end();
    bar.items.assign(visible.begin(), inBar);
    bar.sheet.assign(inBar, visible.end());
    // A place in the sheet selects the "more" item. One in neither list falls back to sell's
    // position, where -1 becomes 0, and the inner max keeps the clamp's range valid for an empty
    // list.
    if (const int position = positionOf(bar.items, current); position >= 0)
        bar.selected = position;
    else if (positionOf(bar.sheet, current) >= 0)
        bar.selected = static_cast<int>(bar.items.size());
    else
        bar.selected =
            std::clamp(positionOf(visible, Destination::sell), 0, std::max(0, bar.itemCount() - 1));
    return bar;
}

} // namespace pos::app
