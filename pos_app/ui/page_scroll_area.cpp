// Sets up the page scroll area.
#include "pos_app/ui/page_scroll_area.h"

#include "pos_app/ui/wheel_when_focused.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace pos::app {

namespace {

// Room between the page and its scroll bar while one shows: amounts stand at the page's end,
// right beside it.
constexpr int scrollBarGap = 8;

} // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setProperty("variant", QStringLiteral("page"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A style sheet stops palette propagation, so a filled viewport would paint Qt's default
    // window colour instead of the theme's; nothing here fills, the window's background shows.
    viewport()->setAutoFillBackground(false);
    takeWheelOnlyWhenFocusedInScrollAreas();
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        const int gap = maximum > 0 ? scrollBarGap : 0;
        const QMargins margins =
            layoutDirection() == Qt::RightToLeft ? QMargins(gap, 0, 0, 0) : QMargins(0, 0, gap, 0);
        if (margins == viewportMargins())
            return;
        setViewportMargins(margins);
        // The page follows the viewport only when the area itself is resized.
        QResizeEvent resized(size(), size());
        QScrollArea::resizeEvent(&resized);
    });
}

void PageScrollArea::setPage(QWidget* content)
{
    setWidget(content);
    content->setAutoFillBackground(false);
}

} // namespace pos::app
