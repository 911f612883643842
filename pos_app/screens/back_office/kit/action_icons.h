// The line icons of the back-office actions, drawn on the kit's 24 x 24 grid and tinted where
// they are shown.
#pragma once

#include <QIcon>

namespace pos::app {

QIcon addIcon();       // a plus
QIcon personAddIcon(); // a head and shoulders beside a plus
QIcon deleteIcon();    // a bin with its lid
QIcon blockIcon();     // a circle struck through
QIcon downloadIcon();  // an arrow down onto a tray

} // namespace pos::app
