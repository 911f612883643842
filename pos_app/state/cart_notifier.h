// The till's one current cart, held in memory and replaced as a whole on every change.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_core/cart.h"

#include <cstddef>
#include <vector>

namespace pos::app {

// Lines are addressed by position; an index outside the list is the list's range error
// (std::out_of_range). A cart without lines never keeps a cart discount, whatever left it empty:
// an unseen discount would otherwise land on the next customer's sale.
class CartNotifier : public Notifier<core::Cart> {
public:
    core::Cart build() override { return {}; }
    // Replaces the whole cart.
    void setState(core::Cart cart);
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

    // A scan or a tap: added at once, or, while a road holds the cart (CartWriteGuard), after
    // the last hold ends, in the order they came.
    void addWhenFree(const core::CartItem& item);
    bool writeHeld() const { return m_holds > 0; }

private:
    friend class CartWriteGuard;
    void replaceLine(std::size_t index, core::CartItem line);
    void release();

    int m_holds = 0;
    std::vector<core::CartItem> m_waiting;
};

inline const NotifierProvider<CartNotifier> cartProvider;

} // namespace pos::app
