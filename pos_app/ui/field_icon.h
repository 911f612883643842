// A mark inside a text field (the magnifier of a search, a scanner, a calendar) in the field's
// text colour, as the theme sets it.
#pragma once

#include <QLineEdit>

class QAction;
class QIcon;

namespace pos::app {

// Adds `icon` to `field` at `position`, drawn in the colour of the field's text and drawn again
// whenever the theme changes under it (or the field is disabled or enabled). The action is the
// field's, for its clicks.
QAction* addFieldIcon(QLineEdit* field, const QIcon& icon, QLineEdit::ActionPosition position);

// Shows `icon` on `action`, a mark of `field`, in the same way: for a mark whose icon changes
// (a password's show and hide).
void setFieldIcon(QAction* action, QLineEdit* field, const QIcon& icon);

} // namespace pos::app
