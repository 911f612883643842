// A page opened from a row of a loaded list (a count, a transfer, an order): the list loads again
// once the page has gone, since the page may have changed what it shows, and stands where the
// person left it: scrolled as far, the focus back on the row that opened the page.
#pragma once

class QWidget;

namespace pos::app {

class ManagerLoaderBase;

// Pushes `page` over the screen of `list`; false, and the page dropped, without a page stack.
bool openOverList(ManagerLoaderBase* list, QWidget* page);

} // namespace pos::app
