// The cart's column: its rows stacked from the top at their heights for the column's width, the
// room below the last left empty. It measures as the vertical box with a stretch at its end that
// it was, so the scroll area and the panel size it as before, but places the rows itself. A box
// lays a new row out at once in the column's old height, one row short: it squeezed the rows in
// sight to make room, laid each out again, and a moment later, once the scroll area had made the
// column taller, laid them out and painted them once more; and each pass set the geometry of every
// row. Here a pass asks each row its height, which the rows keep, and moves only the rows whose
// place changed; a row that does not fit yet runs past the bottom until the column grows.
#pragma once

#include <QVBoxLayout>

namespace pos::app {

class CartColumnLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    // The rows and the room below them as a box with zero spacing and a stretch at its end
    // would place them, given at least the rows' height for its width (as the scroll area gives
    // its page). Its items are widgets, then the stretch last.
    void setGeometry(const QRect& rect) override;
    // What the box answers, from the heights the rows keep: the box works out the least height
    // of every row beside it on each call, which no row keeps, and the scroll area asks after
    // every change of the cart.
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
};

} // namespace pos::app
