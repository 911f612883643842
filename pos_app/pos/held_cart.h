// A held sale made into a cart again, with what the catalogue sells today.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_core/cart.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace pos::app {

class AppDatabase;
class PharmacyGuard;

struct ResumedCart {
    core::Cart cart;
    int dropped = 0; // lines no longer for sale
};

// Each line at today's price, name and tax, as the same pack and with its batch (number and
// expiry empty when the batch is no longer listed) and its discount; a line whose item or pack
// is no longer sold is dropped and counted. A lines text that is no list of line objects fails
// with its parse or type error.
QCoro::Task<ResumedCart> resumedCart(AppDatabase& database, PharmacyGuard& pharmacy, HeldSale held);

// How many lines the held sale keeps; none when its stored lines are no list of line objects,
// so a broken record is told as such rather than as an empty sale.
std::optional<int> heldLineCount(const HeldSale& held);

} // namespace pos::app
