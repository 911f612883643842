// The layout of the cart's column: stacks the rows from the top at their heights for the width,
// measured as a box with a trailing stretch would be, but placing the rows itself.
#include "pos_app/screens/sell/cart_column_layout.h"

#include <algorithm>

namespace pos::app {

namespace {

// The height a box layout with room to spare gives an item of its column at that width: its
// height for the width, asked within the item's own least and greatest width, or else its
// preferred height (a widget's item holds both within the widget's least and greatest height).
int heightIn(const QLayoutItem& item, int width)
{
    if (!item.hasHeightForWidth())
        return item.sizeHint().height();
    const int least = item.minimumSize().width();
    return item.heightForWidth(
        std::clamp(width, least, std::max(least, item.maximumSize().width())));
}

} // namespace

void CartColumnLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    int top = area.top();
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        // Hidden rows and the stretch take no room; the stretch holds what is left below.
        if (item->isEmpty())
            continue;
        const QRect place(area.left(), top, area.width(), heightIn(*item, area.width()));
        if (item->geometry() != place)
            item->setGeometry(place);
        top = place.bottom() + 1 + spacing();
    }
}

int CartColumnLayout::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return -1;
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    bool first = true;
    for (int i = 0; i < count(); ++i) {
        const QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        height += (first ? 0 : spacing()) +
            (item->hasHeightForWidth() ? item->heightForWidth(inner) : item->sizeHint().height());
        first = false;
    }
    return height;
}

int CartColumnLayout::minimumHeightForWidth(int width) const
{
    // The box's own measure, brought up to date for the width first: its answer reads what its
    // height for the width worked out, which this layout's does not.
    (void)QVBoxLayout::heightForWidth(width);
    return QVBoxLayout::minimumHeightForWidth(width);
}

} // namespace pos::app
