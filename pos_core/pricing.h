// Prices a cart in minor units: line and cart discounts, tax per line, and whether a discount
// needs a manager's approval. Cart::price and the till's totals both come from here.
#pragma once

#include "pos_core/decimal.h"
#include "pos_core/discount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::core {

// One line to price: what a cart item contributes, without names or batches.
struct CartLine {
    std::int64_t unitPrice = 0;          // minor units per sale unit
    Decimal quantity{};                  // sale units
    std::optional<Decimal> packFactor{}; // base units per sale unit; none for a single unit
    Decimal taxRate{};                   // percent; 0 for no tax
    bool taxInclusive = false;           // the unit price already holds the tax
    std::optional<Discount> lineDiscount{};
};

struct PricedLine {
    Decimal baseQuantity{}; // scale 3
    std::int64_t lineGross = 0;
    std::int64_t lineDiscountAmount = 0;
    std::int64_t cartDiscountAmount = 0;
    std::int64_t taxAmount = 0;
    std::int64_t lineTotal = 0; // what the customer pays for the line
};

struct PricedCart {
    std::vector<PricedLine> lines{}; // one per cart line, same order
    std::int64_t subtotal = 0;
    std::int64_t discountTotal = 0;
    std::int64_t taxTotal = 0;
    std::int64_t total = 0;
    bool needsApproval = false;
};

// Prices the lines in whole minor units. Line discounts come off each line's gross; the cart
// discount is measured against the sum of what is left and shared out by allocateDiscount; tax
// is worked out on each line's net. Throws RuleViolation "validation_failed" with the field of
// the first bad value: a quantity not above zero at three decimals ("lines.<i>.quantity"), then
// a discount that is negative or out of bounds ("lines.<i>.line_discount.value", then
// "cart_discount.value"). An amount or total beyond 64 bits throws StateError.
PricedCart priceCart(const std::vector<CartLine>& lines,
                     const std::optional<Discount>& cartDiscount,
                     const Decimal& maxDiscountPercent);

// The tax of a net amount: rate/100 of it when added, rate/(100+rate) of it when included,
// worked out at six decimals and rounded half away from zero.
std::int64_t lineTax(std::int64_t net, const Decimal& taxRate, bool taxInclusive);

// Shares `amount` (not negative) over the lines with a net above 0 in proportion to their nets,
// by largest remainder; equal remainders favour the earlier line. The shares add up to amount.
std::vector<std::int64_t> allocateDiscount(std::int64_t amount,
                                           const std::vector<std::int64_t>& nets);

// Quantity × pack factor in base units, both taken at three decimals; the quantity alone without
// a pack factor.
Decimal baseQuantityOf(const Decimal& quantity, const std::optional<Decimal>& packFactor);

} // namespace pos::core
