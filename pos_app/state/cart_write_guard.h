// A hold on the cart while a road clears or replaces it, so that a scan in the meantime is
// neither lost in the replacement nor mixed into a cart that is being sold, held or quoted.
#pragma once

#include "pos_app/state/cart_notifier.h"

namespace pos::app {

// Scans (CartNotifier::addWhenFree) wait while any guard lives and are added, in order, when the
// last one ends. The road's own writes go through at once. Guards nest.
class CartWriteGuard {
public:
    explicit CartWriteGuard(CartNotifier& cart) : m_cart(&cart) { ++cart.m_holds; }
    explicit CartWriteGuard(Providers& providers) : CartWriteGuard(providers.notifier(cartProvider))
    {
    }
    CartWriteGuard(const CartWriteGuard&) = delete;
    CartWriteGuard& operator=(const CartWriteGuard&) = delete;
    ~CartWriteGuard() { m_cart->release(); }

private:
    CartNotifier* m_cart;
};

} // namespace pos::app
