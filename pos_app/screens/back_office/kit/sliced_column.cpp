// The sliced column and its blocks.
#include "pos_app/screens/back_office/kit/sliced_column.h"

#include "pos_app/ui/theme_drawn.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <vector>

namespace pos::app {
namespace {

// The column of a block's widgets, which keeps its heights at the last few widths it was asked for.
// A layout pass over a scroll area asks at several widths (its viewport's with and without the bar,
// the page's own), and a box layout keeps one: every block's rows were measured again for each
// slice added.
class HeightsKeptColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override { return keptAt(width).height; }
    int minimumHeightForWidth(int width) const override { return keptAt(width).minimum; }
    void invalidate() override
    {
        m_kept.clear();
        QVBoxLayout::invalidate();
    }

private:
    struct Kept {
        int width;
        int height;
        int minimum;
    };
    static constexpr std::size_t widthsKept = 4;

    const Kept& keptAt(int width) const
    {
        for (const Kept& kept : m_kept)
            if (kept.width == width)
                return kept;
        if (m_kept.size() == widthsKept)
            m_kept.erase(m_kept.begin());
        m_kept.push_back({width, QVBoxLayout::heightForWidth(width), 0});
        // The box layout measured both heights at this width just now; asking for the least
        // asks for the height again, which is found kept.
        m_kept.back().minimum = QVBoxLayout::minimumHeightForWidth(width);
        return m_kept.back();
    }

    mutable std::vector<Kept> m_kept;
};

QVBoxLayout* tightColumn(QWidget* widget)
{
    auto* column = new HeightsKeptColumn(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

SlicedColumn::SlicedColumn(QWidget* parent) : QWidget(parent)
{
    // The column and its blocks only hold widgets, and draw nothing the style sheet could give.
    drawnByThemeAlone(*this);
    // Never below its widgets' own height: a scroll area gives its page no more than the page's
    // least height, where every row would be cut to its minimum.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool SlicedColumn::hasHeightForWidth() const
{
    return true;
}

int SlicedColumn::heightForWidth(int width) const
{
    int height = 0;
    for (QWidget* block : m_blockList)
        height += blockHeight(block, width);
    return height;
}

QSize SlicedColumn::sizeHint() const
{
    int width = 0;
    for (QWidget* block : m_blockList)
        width = std::max(width, block->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize SlicedColumn::minimumSizeHint() const
{
    return {0, 0};
}

void SlicedColumn::setWidgets(std::vector<Maker> makers, std::size_t atOnce)
{
    clear();
    m_pending.assign(std::make_move_iterator(makers.begin()),
                     std::make_move_iterator(makers.end()));
    atOnce = std::max(atOnce, sliceSize);
    while (filling() && m_made < atOnce)
        makeSlice();
    goOn();
}

void SlicedColumn::append(std::vector<Maker> makers)
{
    if (makers.empty())
        return;
    const bool wasFilling = filling();
    m_pending.insert(m_pending.end(), std::make_move_iterator(makers.begin()),
                     std::make_move_iterator(makers.end()));
    if (wasFilling)
        return;
    makeSlice();
    goOn();
}

void SlicedColumn::clear()
{
    m_generation.next();
    m_pending.clear();
    m_made = 0;
    for (QWidget* block : m_blockList)
        delete block;
    m_blockList.clear();
    updateGeometry();
}

std::vector<QWidget*> SlicedColumn::widgets() const
{
    std::vector<QWidget*> made;
    made.reserve(m_made);
    for (QWidget* block : m_blockList) {
        QLayout* column = block->layout();
        for (int i = 0; i < column->count(); ++i)
            made.push_back(column->itemAt(i)->widget());
    }
    return made;
}

bool SlicedColumn::event(QEvent* event)
{
    // A block's rows changed what they measure.
    if (event->type() == QEvent::LayoutRequest) {
        placeBlocks();
        updateGeometry();
    }
    return QWidget::event(event);
}

void SlicedColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBlocks();
}

int SlicedColumn::blockHeight(QWidget* block, int width)
{
    return std::max(block->heightForWidth(width), 0);
}

void SlicedColumn::placeBlocks()
{
    int top = 0;
    for (QWidget* block : m_blockList) {
        const QRect place(0, top, width(), blockHeight(block, width()));
        if (block->geometry() != place)
            block->setGeometry(place);
        top = place.bottom() + 1;
    }
}

void SlicedColumn::makeSlice()
{
    // Made inside its block before the block shows: the block and its widgets are laid out once,
    // and a block added at the end moves nothing above it.
    auto* block = new QWidget(this);
    drawnByThemeAlone(*block);
    QVBoxLayout* column = tightColumn(block);
    for (std::size_t i = 0; i < sliceSize && filling(); ++i) {
        const Maker make = std::move(m_pending.front());
        m_pending.pop_front();
        column->addWidget(make(block));
        ++m_made;
    }
    m_blockList.push_back(block);
    updateGeometry();
    if (!isVisible())
        return; // placed when the column is laid out and shown
    // Placed below the others, at the column's width, before it shows: the blocks above do not
    // move, and the new one is laid out once, not first at a new widget's default width.
    const int top =
        m_blockList.size() > 1 ? m_blockList[m_blockList.size() - 2]->geometry().bottom() + 1 : 0;
    block->setGeometry(0, top, width(), blockHeight(block, width()));
    block->show();
}

void SlicedColumn::goOn()
{
    if (!filling()) {
        emit filled();
        return;
    }
    QTimer::singleShot(0, this, [this, generation = m_generation.newest()] {
        if (!m_generation.isNewest(generation))
            return;
        makeSlice();
        goOn();
    });
}

} // namespace pos::app
