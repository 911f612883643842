// Line breaking and placement of the flow layout.
#include "pos_app/ui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace pos::app {
namespace {

// Breaks the items into lines and places them, with arrange doing both the measuring and the
// placing. heightForWidth runs it with apply false and setGeometry with apply true, so the height
// reported and the places given come from the same line breaks. A line is collected as Placed
// entries before anything moves, since spreading and vertical centring need the width and height
// of the whole line. The layout owns its items until takeAt hands them out.
struct Placed {
    QLayoutItem* item;
    QSize size;
};

int widthIn(const QLayoutItem* item, int available)
{
    // An item wider than the layout is cut to the available width: a hint of 300 in 200 gives 200.
    return std::min({item->sizeHint().width(), item->maximumSize().width(), available});
}

int heightAt(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

FlowLayout::FlowLayout(int spacing, int lineSpacing, bool spread, QWidget* parent)
    : QLayout(parent), m_spacing(spacing), m_lineSpacing(lineSpacing), m_spread(spread)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The hint is for one unwrapped line: widths 40 and 60 with spacing 8 give 108.
        size.setWidth(size.width() + (size.width() > 0 ? m_spacing : 0) + hint.width());
        size.setHeight(std::max(size.height(), hint.height()));
    }
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

QSize FlowLayout::minimumSize() const
{
    // Items can wrap, so the largest single one sets the minimum.
    QSize size(0, 0);
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int y = area.y();
    QList<Placed> line;
    int lineWidth = 0;

    auto finishLine = [&] {
        if (line.isEmpty())
            return;
        int lineHeight = 0;
        for (const Placed& p : line)
            lineHeight = std::max(lineHeight, p.size.height());
        if (apply) {
            const int free = std::max(0, area.width() - lineWidth);
            // Three items of 80 with spacing 10 in 300 leave 40 free, so 20 more goes into each
            // gap and they start at 0, 110 and 220.
            const int between = m_spread && line.size() > 1 ? free / int(line.size() - 1) : 0;
            int x = m_endAligned && !m_spread ? free : 0;
            for (const Placed& p : line) {
                // x counts from the start edge; QRect::right() is one less than the true edge,
                // hence the 1.
                const int left = rtl ? area.right() + 1 - x - p.size.width() : area.x() + x;
                p.item->setGeometry(
                    QRect(QPoint(left, y + (lineHeight - p.size.height()) / 2), p.size));
                x += p.size.width() + m_spacing + between;
            }
        }
        y += lineHeight + m_lineSpacing;
        line.clear();
        lineWidth = 0;
    };

    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = widthIn(item, area.width());
        // An empty line takes its first item whatever its width.
        if (!line.isEmpty() && lineWidth + m_spacing + width > area.width())
            finishLine();
        lineWidth += (line.isEmpty() ? 0 : m_spacing) + width;
        line.append({item, QSize(width, heightAt(item, width))});
    }
    const bool any = y != area.y() || !line.isEmpty();
    finishLine();
    // y stands one line spacing below the last line, which is taken off again.
    const int used = any ? y - m_lineSpacing - area.y() : 0;
    return used + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace pos::app
