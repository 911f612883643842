// The lines of the cart: a table with columns on the desktop, a touch list elsewhere. Both report
// what the cashier did by line index. A row is kept per line and refilled as the cart changes,
// and only the texts that changed are set again: making, styling and laying out every row anew
// for each scan held the till for a tenth of a second in a long cart. Rows past a shorter cart's
// end wait hidden for the next lines.
#pragma once

#include "pos_core/cart.h"

#include <QPoint>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QVBoxLayout;

namespace pos::app {

class AppLocalizations;
class LineRow;

struct CartLineActions {
    std::function<void(std::size_t)> tapped;            // the line's discount
    std::function<void(std::size_t, QPoint)> menu;      // secondary click, at the global point
    std::function<void(std::size_t)> longPressed;       // touch: another batch
    std::function<void(std::size_t, int)> stepQuantity; // +1 or -1
};

class CartLines : public QWidget {
    Q_OBJECT
public:
    // `table`: the desktop's columns (their headings are cartHeadings'); otherwise the touch list.
    CartLines(bool table, CartLineActions actions, QWidget* parent = nullptr);

    // `priced` pairs with the cart's lines, or is none when the cart cannot be priced (line
    // totals then show a dash).
    void showLines(const AppLocalizations& l, const core::Cart& cart,
                   const std::optional<core::PricedCart>& priced,
                   std::optional<std::size_t> selection);

private:
    bool m_table;
    CartLineActions m_actions;
    QVBoxLayout* m_column;
    std::vector<LineRow*> m_rows; // the shown ones first, then those kept for longer carts
    std::size_t m_shownRows = 0;
};

// The table's column headings, to stand over `lines`, the scroll area the table scrolls in: they
// stay in sight as the lines scroll under them, each over its column.
QWidget* cartHeadings(const AppLocalizations& l, QAbstractScrollArea* lines);

} // namespace pos::app
