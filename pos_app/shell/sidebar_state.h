// What the workspace sidebar remembers while the program runs: whether the rail is collapsed,
// which groups are open and where the rail stood when a row navigated. None is written anywhere;
// all last until the process ends.
#pragma once

#include "pos_app/screens/back_office/kit/kept_place.h"
#include "pos_app/shell/business_modules.h"
#include "pos_app/state/providers.h"

#include <map>
#include <optional>

namespace pos::app {

// No value until the rail's toggle is first used: the window's width decides until then.
class SidebarCollapsedNotifier : public Notifier<std::optional<bool>> {
public:
    std::optional<bool> build() override { return std::nullopt; }
    void set(bool collapsed) { setState(collapsed); }
};

// A group without an entry is open exactly when it holds the current module.
class SidebarGroupsNotifier : public Notifier<std::map<BusinessGroup, bool>> {
public:
    std::map<BusinessGroup, bool> build() override { return {}; }
    // `current` is the group's open state as shown; the group turns to the other one.
    std::map<BusinessGroup, bool> toggle(BusinessGroup group, bool current);
    // A group without an entry, shown open for holding the current module, stays open from now
    // on; a group with one keeps it.
    void keepOpen(BusinessGroup group);
};

// Where the rail stood when one of its rows navigated: the path it left and its list's place.
// Every page has a shell and a rail of its own; the rail built for the page the row opened starts
// from there, so the row stays under the pointer that chose it.
struct SidebarPlace {
    QString leftPath;
    KeptPlace place;
};

class SidebarPlaceNotifier : public Notifier<std::optional<SidebarPlace>> {
public:
    std::optional<SidebarPlace> build() override { return std::nullopt; }
    void leave(SidebarPlace place) { setState(std::move(place)); }
    // The place, once: a rail built later, after a navigation from elsewhere, starts afresh.
    std::optional<SidebarPlace> take();
};

inline const NotifierProvider<SidebarCollapsedNotifier> sidebarCollapsedProvider;
inline const NotifierProvider<SidebarPlaceNotifier> sidebarPlaceProvider;
inline const NotifierProvider<SidebarGroupsNotifier> sidebarGroupsProvider;

// Windows narrower than this start with the rail collapsed.
inline constexpr int sidebarExpandedFromWidth = 1280;

// The rail's collapsed state: the stored choice, else whether the window is narrow.
bool sidebarCollapsed(const std::optional<bool>& stored, int windowWidth);

} // namespace pos::app
