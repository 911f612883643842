// Replacing the one page of a stacked layout: the new page shows at once and the old one goes
// after the current event, so a page may be replaced from inside its own handlers.
#pragma once

class QStackedLayout;
class QWidget;

namespace pos::app {

void swapPage(QStackedLayout& stack, QWidget* next);

} // namespace pos::app
