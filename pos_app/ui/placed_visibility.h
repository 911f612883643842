// Showing or hiding a widget that may not have been placed yet.
#pragma once

class QWidget;

namespace pos::app {

// Hides `widget`, or shows it when it has a parent: showing a widget without one would open it
// as a window of its own. Call it again when the widget gets its parent (QEvent::ParentChange).
void setShownWhenPlaced(QWidget* widget, bool shown);

} // namespace pos::app
