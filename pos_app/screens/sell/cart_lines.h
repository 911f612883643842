// The lines of the cart: a table with columns on the desktop, a touch list elsewhere. Both are
// made anew from the cart on every change and report what the cashier did by line index.
#pragma once

#include "pos_core/cart.h"

#include <QPoint>

#include <cstddef>
#include <functional>
#include <optional>

class QWidget;

namespace pos::app {

class AppLocalizations;

struct CartLineActions {
    std::function<void(std::size_t)> tapped;            // the line's discount
    std::function<void(std::size_t, QPoint)> menu;      // secondary click, at the global point
    std::function<void(std::size_t)> longPressed;       // touch: another batch
    std::function<void(std::size_t, int)> stepQuantity; // +1 or -1
};

// `priced` pairs with the cart's lines, or is none when the cart cannot be priced (line totals
// then show a dash).
QWidget* cartLinesView(const AppLocalizations& l, const core::Cart& cart,
                       const std::optional<core::PricedCart>& priced,
                       std::optional<std::size_t> selection, bool table,
                       const CartLineActions& actions);

} // namespace pos::app
