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

// A state as the display window reads it back: the texts customerDisplayState wrote.
struct ShownDisplayLine {
    std::string name{};
    std::string quantity{};
    std::string total{};

    bool operator==(const ShownDisplayLine&) const = default;
};
struct ShownDisplayState {
    std::vector<ShownDisplayLine> lines{};
    std::string total{};

    bool operator==(const ShownDisplayState&) const = default;
};

// Never throws: a member that is absent or no text is empty, and lines that are no objects are
// left out, so a state of another shape shows as blanks, never as another value.
ShownDisplayState readCustomerDisplayState(const Json& state);

// A quantity at three decimals without trailing zeros, nor a trailing point: 2.5, 3, 10.
std::string displayQuantity(const Decimal& quantity);

} // namespace pos::core
