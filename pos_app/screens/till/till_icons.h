// The line icons of the till pages that the app's glyph set does not hold, drawn as strokes on
// the kit's 24 x 24 grid, and the way a button takes one in its text colour.
#pragma once

#include <QIcon>

class QAbstractButton;

namespace pos::app {

enum class TillGlyph {
    plus,
    minus,
    cross,
    cashIn,  // an arrow into the drawer
    cashOut, // an arrow out of it
    sync,
    printer,
    scanner,
    monitor,
    info,
    admin,
};

QIcon tillIcon(TillGlyph glyph);

// Sets `glyph` on `button`, tinted with the colour of its text in its palette now.
void setButtonGlyph(QAbstractButton* button, TillGlyph glyph, int size = 18);

} // namespace pos::app
