// Drop-downs and spin boxes that the mouse wheel changes only once they have the focus, in every
// scroll area of the app: a wheel turned over one while the page scrolls goes on scrolling the
// page instead of silently changing what the field holds (which a save would then send).
#pragma once

namespace pos::app {

// From the first call on, for the whole application (later calls do nothing): a drop-down or
// spin box inside a scroll area passes the wheel on to the area while it has no focus, and no
// such field takes the focus from the wheel. The scroll areas of pages and dialogs call it.
void takeWheelOnlyWhenFocusedInScrollAreas();

} // namespace pos::app
