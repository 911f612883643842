// A column of many widgets, made a slice at a time: the first slices before it returns, each
// further one at a later turn of the event loop, so the window answers while thousands of rows
// are made and a list of any length is on screen after the cost of its first rows.
#pragma once

#include "pos_app/state/load_generation.h"

#include <QWidget>

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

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

    explicit SlicedColumn(QWidget* parent = nullptr);

    // Replaces the widgets by those `makers` make, in order; at least `atOnce` of them (and
    // the first slice) are made before it returns.
    void setWidgets(std::vector<Maker> makers, std::size_t atOnce = 0);
    // Adds the widgets `makers` make after those asked for before; the first slice of them is
    // made before it returns when none was still to be made.
    void append(std::vector<Maker> makers);
    void clear();

    // The widgets made so far, in order.
    std::vector<QWidget*> widgets() const;
    std::size_t madeCount() const { return m_made; }
    bool filling() const { return !m_pending.empty(); }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The last widget asked for is made.
    void filled();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static int blockHeight(QWidget* block, int width);
    void makeSlice();
    // The next slice at the next turn of the event loop, or `filled` when none is left.
    void goOn();
    // Each block at its height for the column's width, one under the other from the top. The
    // column places them itself: a box layout given the height of the blocks before a new one
    // squeezed every block to make room, laying out every row again for each slice.
    void placeBlocks();

    std::vector<QWidget*> m_blockList;
    std::deque<Maker> m_pending;
    std::size_t m_made = 0;
    // Bumped by every new set of widgets, so a slice queued for the last set makes nothing.
    LoadGeneration m_generation;
};

} // namespace pos::app
