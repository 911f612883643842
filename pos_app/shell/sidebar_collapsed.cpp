// The sidebar's collapsed state.
#include "pos_app/shell/sidebar_collapsed.h"

namespace pos::app {

// The provider starts without a choice, so sidebarCollapsed goes by width: 1279 collapses, 1280
// does not.
const Provider<std::optional<bool>> sidebarCollapsedProvider([](Ref) {
    return std::optional<bool>();
});

bool sidebarCollapsed(const std::optional<bool>& stored, int windowWidth)
{
    return stored.value_or(windowWidth < 1280);
}

} // namespace pos::app
