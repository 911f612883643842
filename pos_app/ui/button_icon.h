// An icon on a button in the colour of the button's text, which the theme sets: the app's icons
// are drawn in black, which a dark theme would lose.
#pragma once

class QAbstractButton;
class QIcon;

namespace pos::app {

// Sets `icon` on `button` at `size` logical pixels, tinted with the colour of its text, again
// whenever its palette or style changes (a change of theme). Set again, it replaces the icon.
void setButtonIcon(QAbstractButton* button, const QIcon& icon, int size = 18);

} // namespace pos::app
