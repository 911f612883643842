// The first field of a form that a loader shows once its values are there: it takes the focus
// as the first field of every form does, once the form is on screen.
#pragma once

class QWidget;

namespace pos::app {

// Focuses `field` as soon as the event loop comes back, when it still exists.
void focusWhenShown(QWidget* field);

} // namespace pos::app
