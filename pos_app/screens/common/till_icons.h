// The line icons of the till pages that the app's glyph set does not hold, drawn as strokes on
// the kit's 24 x 24 grid, and the way a button takes one in its text colour.
#pragma once

#include "pos_app/ui/button_icon.h"

#include <QIcon>

class QAbstractButton;
class QPushButton;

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
    keyboard,
};

QIcon tillIcon(TillGlyph glyph);

void setButtonGlyph(QAbstractButton* button, TillGlyph glyph, int size = 18);
// In a right-to-left layout the style draws the label of a button wider than its icon and text
// at the wrong end, away from the icon; this keeps them together in the middle either way.
void keepIconBesideText(QPushButton* button);

} // namespace pos::app
