// A column of many widgets, made a slice at a time: a short column makes its first slices before
// it returns and each further one at a later turn of the event loop; a long one makes only the
// slices in sight or a screen from it, so what it costs to show does not grow with its length.
#pragma once

#include "pos_app/state/load_generation.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QScrollBar;

namespace pos::app {

class SlicedColumn : public QWidget {
    Q_OBJECT
public:
    // Makes one widget as a child of `block`, the slice's block it stands in. Made there rather
    // than put there: a widget polished before it joins the themed window is styled again when it
    // joins, and one made inside it is styled once, when it is first measured.
    using Maker = std::function<QWidget*(QWidget* block)>;
    // The widgets made in one turn of the event loop. Each slice stands in a block of its own:
    // Qt walks every later sibling of a widget it repaints, so ten thousand rows side by side in
    // one parent cost each repainted row a walk over the rows after it.
    static constexpr std::size_t sliceSize = 40;
    // Above this many widgets a slice is made only when it comes into sight or within a screen
    // of it, or when keyboard focus reaches the slice beside it; shorter columns make every
    // widget, so what looks a widget up by name finds it.
    static constexpr std::size_t madeInSightAbove = 200;

    explicit SlicedColumn(QWidget* parent = nullptr);
    ~SlicedColumn() override;

    // Replaces the widgets by those `makers` make, in order; at least `atOnce` of them (and
    // the first slice) are made before it returns, or in a long column the first slice and
    // those in sight.
    void setWidgets(std::vector<Maker> makers, std::size_t atOnce = 0);
    // Adds the widgets `makers` make after those asked for before; the first slice of them is
    // made before it returns when none was still to be made.
    void append(std::vector<Maker> makers);
    void clear();

    // The widgets made so far, in order.
    std::vector<QWidget*> widgets() const;
    std::size_t madeCount() const { return m_made; }
    // The widgets asked for: made, or waiting to be made.
    std::size_t count() const { return m_count; }
    // Widgets are still to be made at later turns of the event loop (never in a long column,
    // which waits for them to come into sight).
    bool filling() const { return !madeInSight() && m_made < m_count; }
    bool madeInSight() const { return !m_makesEvery && m_count > madeInSightAbove; }
    // Makes every widget however long the column, for widgets found by name out of sight (the
    // field of a line a scan lands on).
    void makeEvery(bool every) { m_makesEvery = every; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The last widget asked for is made.
    void filled();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The widgets of one slice: made in the block they stand in, or still to be made.
    struct Slot {
        QWidget* block = nullptr;
        std::vector<Maker> makers;
        std::size_t count = 0;
        // Its last widget keyboard focus reaches by Tab, after which the next slice's follow.
        QPointer<QWidget> lastTabStop;
    };

    static int blockHeight(QWidget* block, int width);
    void addSlots(std::vector<Maker> makers);
    void makeSlot(std::size_t index);
    // The first slot still to be made, or none.
    std::size_t nextUnmade() const;
    // The height of a slot at `width`: its block's, or an estimate from the first slice's.
    int slotHeight(const Slot& slot, int width) const;
    // The top of the slot at `index` (the column's height past the last), at `width`.
    int slotTop(std::size_t index, int width) const;
    // The slot at `y` at the column's width.
    std::size_t slotAt(int y) const;
    // The first slot still to be made that reaches into `sight`.
    std::optional<std::size_t> unmadeWithin(const QRect& sight) const;
    // Makes the slots within a screen of the part of the column in sight; whether it made any.
    bool makeInSight();
    // Makes the slots within a screen of sight after a scroll or resize, keeping in place what
    // is in sight.
    void makeInSightInPlace();
    // Runs `make`, which makes slots and says whether it made any, and scrolls by what they
    // moved the view's anchor: the column's end when the view was at it, else the top of the
    // slot at the view's top. A slot made above the view is seldom as high as estimated.
    bool keepingPlace(const std::function<bool()>& make);
    void scrollBy(int shift);
    // Has the scroll area measure its page now, so its range takes the column's height.
    void measureUpToScrollArea();
    // A scroll left beyond the bar's old range is made once the range has grown.
    void scrollRangeChanged();
    // Makes the slots beside the one holding `focused`, so Tab and Backtab reach their widgets.
    void makeBeside(QWidget* focused);
    // Tab moves from the slice before the slot's to the slot's widgets, in order, wherever in the
    // window's focus chain they were made.
    void chainTabStops(std::size_t index);
    // Watches every widget the column stands in for a scroll, move or resize.
    void watchAncestors();
    // The next slice at the next turn of the event loop, or `filled` when none is left.
    void goOn();
    // Each block at its height for the column's width, one under the other from the top. The
    // column places them itself: a box layout given the height of the blocks before a new one
    // squeezed every block to make room, laying out every row again for each slice.
    void placeBlocks();

    std::vector<Slot> m_slots;
    std::vector<QPointer<QWidget>> m_watched;
    QMetaObject::Connection m_focusWatch;
    // The vertical scroll bar of the scroll area the column is seen through, if any.
    QPointer<QScrollBar> m_scrollBar;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QMetaObject::Connection m_rangeWatch;
    std::optional<int> m_wantedScroll;
    std::size_t m_count = 0;
    std::size_t m_made = 0;
    // Within a making pass or a scroll of the column's own: the moves it makes start no pass.
    bool m_making = false;
    bool m_makesEvery = false;
    // Bumped by every new set of widgets, so a slice queued for the last set makes nothing.
    LoadGeneration m_generation;
};

} // namespace pos::app
