// Row arithmetic from va_metrics applied to Qt layout items.
#include "pos_app/ui/grid_layouts.h"

#include "pos_app/ui/va_metrics.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pos::app {

// Places the items in equal columns, row by row. heightForWidth and setGeometry both go through
// the virtual arrange, which only measures when apply is false, so the reported height matches the
// placement. In either grid, arrange derives the columns and cell width from the rectangle's
// width, asks tallest for each row's height and lets placeRow set the geometry. The items belong
// to the layout until takeAt hands them out.
GridLayoutBase::~GridLayoutBase()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void GridLayoutBase::adopt(const QList<QWidget*>& children)
{
    for (QWidget* child : children)
        addWidget(child);
    if (QWidget* grid = parentWidget()) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        grid->setSizePolicy(policy);
    }
}

QLayoutItem* GridLayoutBase::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void GridLayoutBase::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QList<QLayoutItem*> GridLayoutBase::visibleItems() const
{
    QList<QLayoutItem*> items;
    // A hidden widget's item counts as empty, so the items after it move up and leave no hole.
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            items.append(item);
    return items;
}

int GridLayoutBase::tallest(const QList<QLayoutItem*>& items, int width)
{
    int height = 0;
    for (const QLayoutItem* item : items) {
        const int h =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        // The minimum height is a floor under the hint; an empty list gives 0.
        height = std::max({height, h, item->minimumSize().height()});
    }
    return height;
}

void GridLayoutBase::placeRow(const QList<QLayoutItem*>& items, const QRect& area, int top,
                              double cellWidth, double gap, int height) const
{
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    for (qsizetype column = 0; column < items.size(); ++column) {
        // Edges are rounded, not widths, so cells stay evenly spaced and fill the row exactly.
        const int start = int(std::lround(column * (cellWidth + gap)));
        // With cells of 100.4 and a gap of 12, column 0 covers 0 to 100 and column 1 covers 112 to
        // 213, one pixel wider.
        const int end = int(std::lround(column * (cellWidth + gap) + cellWidth));
        const int left = rtl ? area.right() + 1 - end : area.left() + start;
        items[column]->setGeometry(QRect(left, top, end - start, height));
    }
}

QSize TileGridLayout::sizeHint() const
{
    // The hint is one tile wide, rounded up, with the height all tiles need at that width; a
    // negative minimum counts as 0.
    const int width = int(std::ceil(std::max(m_minTileWidth, 0.0)));
    return QSize(width, heightForWidth(width));
}

int TileGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QList<QLayoutItem*> items = visibleItems();
    const int columns = tileColumns(rect.width(), m_minTileWidth);
    const double cell = tileWidth(rect.width(), columns);
    int y = rect.top();
    for (qsizetype first = 0; first < items.size(); first += columns) {
        const QList<QLayoutItem*> row = items.mid(first, columns);
        // Measured at the width rounded down, so no cell ends up narrower than the width its
        // height was worked out for.
        const int height = tallest(row, int(cell));
        if (apply)
            placeRow(row, rect, y, cell, tileGap, height);
        // Five items in two columns get a gap after the first two rows and none after the last.
        y += height + (first + columns < items.size() ? int(tileGap) : 0);
    }
    return y - rect.top();
}

QSize CardGridLayout::sizeHint() const
{
    const int width = int(std::ceil(std::max(m_minCardWidth, 0.0)));
    return QSize(width, heightForWidth(width));
}

int CardGridLayout::arrange(const QRect& rect, bool apply) const
{
    const QList<QLayoutItem*> items = visibleItems();
    const int columns = cardColumns(rect.width(), m_minCardWidth, m_maxColumns);
    // With one column the cards are simply stacked, one under another.
    const double gap = columns == 1 ? 0 : cardGap;
    // Three columns in 620 with a gap of 10 give (620 - 20) / 3 = 200; a width smaller than the
    // gaps gives 0, not a negative cell.
    const double cell = std::max(0.0, (rect.width() - (columns - 1) * gap) / columns);
    int y = rect.top();
    for (const CardRow& row : cardRows(int(items.size()), columns)) {
        const QList<QLayoutItem*> cells = items.mid(row.first, row.count);
        const int height = tallest(cells, int(cell));
        if (apply)
            placeRow(cells, rect, y, cell, gap, height);
        y += height + (row.gapBelow ? int(gap) : 0);
    }
    return y - rect.top();
}

} // namespace pos::app
