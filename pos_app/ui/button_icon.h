// An icon on a button in the colour of the button's text, which the theme sets: the app's icons
// are drawn in black, which a dark theme would lose.
#pragma once

#include "pos_app/ui/icons.h"

class QAbstractButton;
class QIcon;
class QPushButton;

namespace pos::app {

// Sets `icon` on `button` at `size` logical pixels, tinted with the colour of its text, again
// whenever its palette or style changes (a change of theme). Set again, it replaces the icon.
void setButtonIcon(QAbstractButton* button, const QIcon& icon, int size = 18);
void setButtonIcon(QAbstractButton* button, Icon icon, int size = 18);

// In a right-to-left layout the style draws the label of a button wider than its icon and text
// at the wrong end, away from the icon; this keeps them together in the middle either way.
void keepIconBesideText(QPushButton* button);

} // namespace pos::app
