// What the customer-facing display is sent of the cart: the priced lines and total,
// with money already formatted as text.
#pragma once

#include "pos_core/cart.h"
#include "pos_core/decimal.h"
#include "pos_core/money.h"
#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::core {

struct CustomerDisplayLine {
    std::string name{};
    Decimal quantity{}; // sale units
    std::int64_t lineTotal = 0;
};

// What the customer display shows of the cart.
struct CustomerDisplayCart {
    std::vector<CustomerDisplayLine> lines{}; // cart order
    std::int64_t total = 0;
};

// The cart priced with a discount limit of 0 (the display never asks for approval); none for a
// cart without lines.
std::optional<CustomerDisplayCart> customerDisplayCart(const Cart& cart);

// The map sent to the display window: {"lines": [{"name", "quantity", "total"}], "total"}, money
// already formatted here, because the display window keeps no money format of its own.
Json customerDisplayState(const CustomerDisplayCart& cart, const MoneyFormat& format);
Json customerDisplayState(const CustomerDisplayCart& cart);

// A quantity at three decimals without trailing zeros, nor a trailing point: 2.5, 3, 10.
std::string displayQuantity(const Decimal& quantity);

} // namespace pos::core
