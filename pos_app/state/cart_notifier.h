// The till's one current cart, held in memory and replaced as a whole on every change.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_core/cart.h"

#include <cstddef>

namespace pos::app {

// Lines are addressed by position; an index outside the list is the list's range error
// (std::out_of_range).
class CartNotifier : public Notifier<core::Cart> {
public:
    core::Cart build() override { return {}; }
    // Adds the item's quantity to the first line of the same variant, pack size and batch,
    // else appends the item.
    void add(const core::CartItem& item);
    // A quantity not above zero removes the line.
    void setQuantity(std::size_t index, const core::Decimal& quantity);
    // Removing the last line drops the cart discount too.
    void remove(std::size_t index);
    void setLineDiscount(std::size_t index, const std::optional<core::Discount>& discount);
    void setCartDiscount(const std::optional<core::Discount>& discount);
    // Never merges: two lines may end up with the same batch.
    void setLot(std::size_t index, const core::LineLot& lot);
    void clear() { setState({}); }

private:
    void replaceLine(std::size_t index, core::CartItem line);
};

inline const NotifierProvider<CartNotifier> cartProvider;

} // namespace pos::app
