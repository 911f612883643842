// A field that the mouse wheel changes only once it has the focus: a wheel turned over it while
// the page scrolls goes on scrolling the page instead of changing what the field holds.
#pragma once

class QWidget;

namespace pos::app {

void takeWheelOnlyWhenFocused(QWidget* field);

} // namespace pos::app
