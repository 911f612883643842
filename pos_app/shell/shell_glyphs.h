// The glyphs of the window bar and the on-screen keyboard, drawn as strokes so they stay sharp at
// any size and take the colour of the control that shows them.
#pragma once

#include <QIcon>

namespace pos::app::glyphs {

QIcon minimize();
QIcon exitFullScreen();
QIcon close();
// Drawn for the keyboard's left-to-right rows.
QIcon backspace();
QIcon enter();
QIcon hideKeyboard();
QIcon shift();
QIcon capsLock();

} // namespace pos::app::glyphs
