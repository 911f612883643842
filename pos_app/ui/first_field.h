// The field a person types into first on a screen or in a dialog that has just appeared, so
// typing needs no click: a PIN, an amount, a name.
#pragma once

class QWidget;

namespace pos::app {

// The first line edit or text editor of `root` in focus order that is shown, enabled and takes
// the keyboard focus; none when `root` has no such field.
QWidget* firstField(QWidget* root);

// Gives that field the focus (taken when its window is active); false when there is none.
bool focusFirstField(QWidget* root);

// The first widget of `root` in focus order that is shown, enabled and takes the focus from the
// keyboard, field or not, a page's back arrow left out: where a page that replaced the one the
// focus was on starts.
QWidget* firstFocusable(QWidget* root);

// Gives the focus to the first field of `root`, else to its first control of any kind (a
// choice, a row): a page opened starts where a person reads and types first. False when `root`
// has neither.
bool focusFirstControl(QWidget* root);

} // namespace pos::app
