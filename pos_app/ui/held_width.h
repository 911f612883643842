// A column of a set width that a longer text widens rather than cuts.
#pragma once

class QWidget;

namespace pos::app {

// Keeps `column` `width` pixels wide, or as wide as its content's least width where that is more
// (a button whose label runs longer in some languages): followed as the content changes, since
// fonts and texts reach it only as it is polished.
void holdWidth(QWidget& column, int width);

} // namespace pos::app
