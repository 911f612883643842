// Sets up the page scroll area.
#include "pos_app/ui/page_scroll_area.h"

namespace pos::app {

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A style sheet stops palette propagation, so a filled viewport would paint Qt's default
    // window colour instead of the theme's; nothing here fills, the window's background shows.
    viewport()->setAutoFillBackground(false);
}

void PageScrollArea::setPage(QWidget* content)
{
    setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace pos::app
