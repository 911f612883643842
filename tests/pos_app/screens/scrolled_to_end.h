// Scrolls every page shown in a window to its end: a long list makes its rows as they come into
// sight, so a test that looks for a later row by name scrolls to it first, as a user would.
#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace pos::test {

inline void scrollShownPagesToTheirEnd(QWidget& window)
{
    for (QScrollArea* page : window.findChildren<QScrollArea*>())
        if (page->isVisibleTo(&window))
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
}

} // namespace pos::test
