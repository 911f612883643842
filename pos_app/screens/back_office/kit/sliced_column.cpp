// The sliced column and its blocks.
#include "pos_app/screens/back_office/kit/sliced_column.h"

#include "pos_app/ui/theme_drawn.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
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

// The widgets inside `block` that Tab stops at, in the focus chain's order. A block's widgets are
// made after it, so they follow it in the chain: the walk reads that run alone, not the window's
// whole chain, and takes any widget placed elsewhere in the chain in the order it was made.
std::vector<QWidget*> tabStopsIn(QWidget* block)
{
    const QList<QWidget*> inside = block->findChildren<QWidget*>();
    std::vector<QWidget*> run;
    for (QWidget* widget = block->nextInFocusChain();
         run.size() < static_cast<std::size_t>(inside.size()) && block->isAncestorOf(widget);
         widget = widget->nextInFocusChain())
        run.push_back(widget);
    if (run.size() != static_cast<std::size_t>(inside.size()))
        run.assign(inside.begin(), inside.end());
    std::vector<QWidget*> stops;
    for (QWidget* widget : run)
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.push_back(widget);
    return stops;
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
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* focused) { makeBeside(focused); });
}

SlicedColumn::~SlicedColumn()
{
    // Its widgets' deletion moves focus: no longer a column to make widgets in.
    disconnect(m_focusWatch);
    disconnect(m_rangeWatch);
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched)
            watched->removeEventFilter(this);
}

bool SlicedColumn::hasHeightForWidth() const
{
    return true;
}

int SlicedColumn::slotHeight(const Slot& slot, int width) const
{
    if (slot.block)
        return blockHeight(slot.block, width);
    // Each widget still to be made as high as the first slice's, which is made first: an
    // estimate that does not move as other slices are made, so only a slice made moves the
    // widgets below it.
    const Slot& first = m_slots.front();
    if (!first.block || first.count == 0)
        return 0;
    return static_cast<int>(static_cast<long long>(blockHeight(first.block, width)) *
                            static_cast<long long>(slot.count) /
                            static_cast<long long>(first.count));
}

int SlicedColumn::slotTop(std::size_t index, int width) const
{
    int top = 0;
    for (std::size_t i = 0; i < index && i < m_slots.size(); ++i)
        top += slotHeight(m_slots[i], width);
    return top;
}

std::size_t SlicedColumn::slotAt(int y) const
{
    int top = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        top += slotHeight(m_slots[i], width());
        if (top > y)
            return i;
    }
    return m_slots.empty() ? 0 : m_slots.size() - 1;
}

int SlicedColumn::heightForWidth(int width) const
{
    return slotTop(m_slots.size(), width);
}

QSize SlicedColumn::sizeHint() const
{
    int width = 0;
    for (const Slot& slot : m_slots)
        if (slot.block)
            width = std::max(width, slot.block->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize SlicedColumn::minimumSizeHint() const
{
    return {0, 0};
}

void SlicedColumn::addSlots(std::vector<Maker> makers)
{
    m_count += makers.size();
    for (std::size_t first = 0; first < makers.size(); first += sliceSize) {
        Slot slot;
        const std::size_t last = std::min(makers.size(), first + sliceSize);
        for (std::size_t i = first; i < last; ++i)
            slot.makers.push_back(std::move(makers[i]));
        slot.count = slot.makers.size();
        m_slots.push_back(std::move(slot));
    }
}

std::size_t SlicedColumn::nextUnmade() const
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i].block)
            return i;
    return m_slots.size();
}

void SlicedColumn::setWidgets(std::vector<Maker> makers, std::size_t atOnce)
{
    clear();
    addSlots(std::move(makers));
    if (madeInSight()) {
        makeSlot(0);
        makeInSight();
    } else {
        atOnce = std::max(atOnce, sliceSize);
        while (filling() && m_made < atOnce)
            makeSlot(nextUnmade());
    }
    goOn();
}

void SlicedColumn::append(std::vector<Maker> makers)
{
    if (makers.empty())
        return;
    const bool wasFilling = filling();
    const bool wasEmpty = m_slots.empty();
    addSlots(std::move(makers));
    if (madeInSight()) {
        if (wasEmpty)
            makeSlot(0);
        makeInSight();
        updateGeometry();
        return;
    }
    if (wasFilling)
        return;
    makeSlot(nextUnmade());
    goOn();
}

void SlicedColumn::clear()
{
    m_generation.next();
    for (Slot& slot : m_slots)
        delete slot.block;
    m_slots.clear();
    m_count = 0;
    m_made = 0;
    updateGeometry();
}

std::vector<QWidget*> SlicedColumn::widgets() const
{
    std::vector<QWidget*> made;
    made.reserve(m_made);
    for (const Slot& slot : m_slots) {
        if (!slot.block)
            continue;
        QLayout* column = slot.block->layout();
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
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show) {
        watchAncestors();
        makeInSight();
    }
    return handled;
}

bool SlicedColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        makeInSightInPlace();
    return QWidget::eventFilter(watched, event);
}

void SlicedColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBlocks();
    makeInSightInPlace();
}

void SlicedColumn::watchAncestors()
{
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched)
            watched->removeEventFilter(this);
    m_watched.clear();
    disconnect(m_rangeWatch);
    m_scrollBar = nullptr;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.emplace_back(ancestor);
        auto* area = qobject_cast<QAbstractScrollArea*>(ancestor);
        if (!m_scrollBar && area && area->viewport()->isAncestorOf(this)) {
            m_scrollBar = area->verticalScrollBar();
            m_scrollArea = area;
        }
    }
    if (m_scrollBar)
        m_rangeWatch = connect(m_scrollBar, &QScrollBar::rangeChanged, this,
                               &SlicedColumn::scrollRangeChanged);
}

int SlicedColumn::blockHeight(QWidget* block, int width)
{
    return std::max(block->heightForWidth(width), 0);
}

void SlicedColumn::placeBlocks()
{
    int top = 0;
    for (const Slot& slot : m_slots) {
        const int height = slotHeight(slot, width());
        if (slot.block) {
            const QRect place(0, top, width(), height);
            if (slot.block->geometry() != place)
                slot.block->setGeometry(place);
        }
        top += height;
    }
}

std::optional<std::size_t> SlicedColumn::unmadeWithin(const QRect& sight) const
{
    int top = 0;
    for (std::size_t i = 0; i < m_slots.size() && top <= sight.bottom(); ++i) {
        const int height = slotHeight(m_slots[i], width());
        if (!m_slots[i].block && top + height > sight.top())
            return i;
        top += height;
    }
    return std::nullopt;
}

bool SlicedColumn::makeInSight()
{
    if (!madeInSight() || m_making || !isVisible())
        return false;
    QRect sight = visibleRegion().boundingRect();
    if (sight.isEmpty())
        return false;
    // A screen ahead either way, so a scroll finds its rows made.
    sight.adjust(0, -sight.height(), 0, sight.height());
    m_making = true;
    // Each slot made moves those below it by what its estimate was off: look again until none
    // within sight is left to make.
    bool madeAny = false;
    for (auto slot = unmadeWithin(sight); slot; slot = unmadeWithin(sight)) {
        makeSlot(*slot);
        madeAny = true;
    }
    m_making = false;
    return madeAny;
}

void SlicedColumn::makeInSightInPlace()
{
    while (keepingPlace([this] { return makeInSight(); })) {}
}

bool SlicedColumn::keepingPlace(const std::function<bool()>& make)
{
    if (!m_scrollBar || m_making)
        return make();
    // The column's end stays where it is on screen while it is in sight (the view scrolled to
    // it); else the slot at the view's top does. Rows added at the end (a page read on) are not
    // in sight: what is in sight stays.
    const QRect sight = visibleRegion().boundingRect();
    const bool atEnd = sight.bottom() + 1 >= heightForWidth(width());
    const std::size_t anchor = slotAt(sight.top());
    const auto anchorTop = [&] {
        return atEnd ? heightForWidth(width()) : slotTop(anchor, width());
    };
    const int before = anchorTop();
    if (!make())
        return false;
    scrollBy(anchorTop() - before);
    return true;
}

void SlicedColumn::scrollBy(int shift)
{
    if (shift == 0)
        return;
    const int wanted = m_wantedScroll.value_or(m_scrollBar->value()) + shift;
    // The moves and resizes it makes are the column's own: the next pass looks at what came into
    // sight.
    m_making = true;
    if (wanted > m_scrollBar->maximum())
        measureUpToScrollArea();
    m_scrollBar->setValue(wanted);
    m_making = false;
    // Still beyond the range if the scroll area has not measured the column's new height.
    m_wantedScroll = m_scrollBar->value() == wanted ? std::nullopt : std::optional(wanted);
}

void SlicedColumn::measureUpToScrollArea()
{
    // A layout request climbs one parent a turn of the event loop: the scroll area would take the
    // column's new height a few turns later, and a paint between would show the view shifted.
    // Each parent up to the page is laid out now, then the scroll area measures the page.
    if (!m_scrollArea)
        return;
    for (const QPointer<QWidget>& ancestor : m_watched) {
        if (!ancestor || ancestor == m_scrollArea->viewport())
            break;
        QCoreApplication::sendPostedEvents(ancestor, QEvent::LayoutRequest);
    }
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollArea, &request);
}

void SlicedColumn::scrollRangeChanged()
{
    if (!m_wantedScroll)
        return;
    m_making = true;
    m_scrollBar->setValue(*std::exchange(m_wantedScroll, std::nullopt));
    m_making = false;
    makeInSightInPlace();
}

void SlicedColumn::makeBeside(QWidget* focused)
{
    if (!madeInSight() || !focused || !isAncestorOf(focused))
        return;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_slots[i].block || !m_slots[i].block->isAncestorOf(focused))
            continue;
        keepingPlace([this, i] {
            bool madeAny = false;
            // Before the first slot, i - 1 wraps past the last.
            for (const std::size_t beside : {i - 1, i + 1})
                if (beside < m_slots.size() && !m_slots[beside].block) {
                    makeSlot(beside);
                    madeAny = true;
                }
            return madeAny;
        });
        return;
    }
}

void SlicedColumn::chainTabStops(std::size_t index)
{
    Slot& slot = m_slots[index];
    const std::vector<QWidget*> stops = tabStopsIn(slot.block);
    if (stops.empty())
        return;
    slot.lastTabStop = stops.back();
    QWidget* before = nullptr;
    for (std::size_t i = index; i > 0 && !before; --i)
        before = m_slots[i - 1].lastTabStop;
    if (!before)
        return;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(before, stop);
        before = stop;
    }
}

void SlicedColumn::makeSlot(std::size_t index)
{
    Slot& slot = m_slots[index];
    // Made inside its block before the block shows: the block and its widgets are laid out once,
    // and a block added below the others moves nothing above it.
    auto* block = new QWidget(this);
    drawnByThemeAlone(*block);
    QVBoxLayout* column = tightColumn(block);
    for (const Maker& make : slot.makers)
        column->addWidget(make(block));
    slot.makers.clear();
    slot.block = block;
    m_made += slot.count;
    chainTabStops(index);
    updateGeometry();
    if (!isVisible())
        return; // placed when the column is laid out and shown
    // Placed at the column's width before it shows: it is laid out once, not first at a new
    // widget's default width.
    placeBlocks();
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
        if (filling())
            makeSlot(nextUnmade());
        goOn();
    });
}

} // namespace pos::app
