// The first field of a page takes the focus when the page is first shown: given earlier, it is
// lost to whatever the page it is pushed on gives the focus to.
#pragma once

class QWidget;

namespace pos::app {

// `field` takes the focus the first time `page` is shown (at once when it is shown already).
void focusWhenShown(QWidget* page, QWidget* field);

// `field` takes the focus the first time it is shown itself: a form a loader shows once its
// values are there, a field a screen places only once it knows its width.
void focusWhenShown(QWidget* field);

} // namespace pos::app
