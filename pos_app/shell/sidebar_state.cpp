// The sidebar's remembered state.
#include "pos_app/shell/sidebar_state.h"

namespace pos::app {

// Changes the remembered state by publishing a new value through setState, taking whole copies of
// the group map instead of editing it in place.
std::map<BusinessGroup, bool> SidebarGroupsNotifier::toggle(BusinessGroup group, bool current)
{
    auto groups = state();
    groups[group] = !current;
    setState(groups);
    return groups;
}

void SidebarGroupsNotifier::keepOpen(BusinessGroup group)
{
    auto groups = state();
    // Nothing is inserted when the group has an entry, so a false entry stays false.
    if (groups.try_emplace(group, true).second)
        setState(groups);
}

std::optional<SidebarPlace> SidebarPlaceNotifier::take()
{
    std::optional<SidebarPlace> place = state();
    if (place)
        setState(std::nullopt);
    return place;
}

bool sidebarCollapsed(const std::optional<bool>& stored, int windowWidth)
{
    return stored.value_or(windowWidth < sidebarExpandedFromWidth);
}

} // namespace pos::app
