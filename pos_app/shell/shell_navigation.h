// What the navigation offers for the current sessions: the visible places, the modules of the
// sidebar and the bottom bar's items on narrow windows.
#pragma once

#include "pos_app/shell/business_modules.h"
#include "pos_app/shell/destination.h"

#include <optional>
#include <vector>

namespace pos::app {

struct StaffSession;
class Providers;
class ViewWatch;

// Every place in order, but the dashboard is left out for a signed-in staff member who neither
// owns nor manages the business while no manager session exists.
std::vector<Destination> visibleDestinations(const std::optional<StaffSession>& staff,
                                             const std::optional<ManagerSession>& manager);
// From the sessions in `providers`; callers follow staffSessionProvider and
// managerSessionProvider.
std::vector<Destination> visibleDestinations(Providers& providers);

// The sidebar's modules for the current sessions, titled in `l`'s language: the visible till
// places as route modules without a manager session, else the manager's catalogue. Watches the
// sessions and, for a role that manages, the pending online orders, whose count is the badge of
// "online-orders".
std::vector<BusinessModule> shellModules(ViewWatch& watch, const AppLocalizations& l);

// The bottom bar of a narrow window for the shell of `current`.
struct BottomBar {
    static constexpr int maxItems = 5;
    std::vector<Destination> items;
    std::vector<Destination> sheet; // the rest, behind the "more" item; empty without it
    int selected = 0;               // a position in the bar; the "more" item is items.size()

    bool hasMore() const { return !sheet.empty(); }
    int itemCount() const { return static_cast<int>(items.size()) + (hasMore() ? 1 : 0); }
};
BottomBar bottomBarFor(const std::vector<Destination>& visible, Destination current);

} // namespace pos::app
