// Whether the workspace sidebar is collapsed: the user's stored choice, none while the sidebar
// was never toggled (then it is collapsed when the window is narrower than 1280).
#pragma once

#include "pos_app/state/providers.h"

#include <optional>

namespace pos::app {

extern const Provider<std::optional<bool>> sidebarCollapsedProvider;

// The choice if there is one, else the width's default.
bool sidebarCollapsed(const std::optional<bool>& stored, int windowWidth);

} // namespace pos::app
