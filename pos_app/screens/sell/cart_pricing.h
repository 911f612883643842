// The cart priced for showing and paying, without ever throwing: a cart that cannot be priced
// (an amount discount left larger than what it applies to) is shown as such and can be mended.
#pragma once

#include "pos_core/cart.h"

#include <optional>
#include <string>

namespace pos::app {

struct CartPricing {
    std::optional<core::PricedCart> priced;  // none when the cart cannot be priced
    std::optional<std::string> refusedField; // the refused value's path, when pricing named one
};

CartPricing priceOrNull(const core::Cart& cart, const core::Decimal& maxDiscountPercent);

// The cart without the discount the refusal names: a line's ("lines.<i>.line_discount…") or the
// sale's; the sale's when the refusal names neither.
core::Cart withoutRefusedDiscount(const core::Cart& cart, const std::optional<std::string>& field);

} // namespace pos::app
