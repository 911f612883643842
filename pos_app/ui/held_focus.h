// A control that had the keyboard focus and is disabled while what it started runs cannot hold
// the focus, yet it belongs to it. Left to Qt, the focus goes to the next control, or on the
// window's next activation to its first (the till's sync chip), and never comes back.
#pragma once

class QWidget;

namespace pos::app {

// Gives the focus of `control`'s window to `lentTo` (to nothing when null) while `control` is
// disabled, and back to `control` once it is enabled again, unless the person moved it meanwhile.
void lendFocusUntilEnabled(QWidget* control, QWidget* lentTo);

} // namespace pos::app
