// A thin rule between the groups of a page.
#pragma once

class QFrame;
class QWidget;

namespace pos::app {

// One pixel high, in the theme's outline colour (the "divider" variant): a bare QFrame::HLine
// would draw in the palette's text colour, a hard black line on a light page.
QFrame* dividerLine(QWidget* parent = nullptr);

} // namespace pos::app
