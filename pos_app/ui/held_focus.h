// A control that had the keyboard focus and is disabled while what it started runs cannot hold
// the focus, yet it belongs to it. Left to Qt, the focus goes to the next control, or on the
// window's next activation to its first (the till's sync chip), and never comes back.
#pragma once

class QWidget;

namespace pos::app {

// Gives the focus of `control`'s window to `lentTo` (to nothing when null) while `control` is
// disabled, and back to `control` once it is enabled again, unless the person moved it meanwhile.
void lendFocusUntilEnabled(QWidget* control, QWidget* lentTo);

// The page a person is on: the top page of the innermost page stack shown in `window`, else the
// window itself.
QWidget* shownPage(QWidget* window);

// Keeps `window`'s focus on the page shown when the control holding it goes, deleted or hidden
// as the page is built again after a write (a voided sale loses its void button): left to Qt,
// the window is left without a focus, or its focus passes on along the chain, and lands on the
// window's first control, the top bar's sync chip. The shown page's first control takes it
// instead. A person's own move, by Tab or a press, is left alone.
void keepFocusOnShownPage(QWidget* window);

} // namespace pos::app
