// Pricing each line and then the cart, with every sum checked against 64 bits.
#include "pos_core/pricing.h"

#include "pos_core/errors.h"
#include "pos_core/quantity_scale.h"
#include "pos_core/rule_violation.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace pos::core {
namespace {

// Turns cart lines into amounts by a fixed chain: gross, line discount, net, share of the cart
// discount, then tax on what is left. priceCart drives the chain and keeps each step's results by
// line index, so the nets, the shares and the priced lines stay parallel to the input. The helpers
// hold no state between calls. They cut fractional inputs to three decimals before using them, and
// they refuse a bad value by throwing with the path of its field.
constexpr int kTaxQuotientScale = 6;

// Built on the first call and then shared, so it does not depend on the order in which static
// objects of other sources are set up.
const Decimal& hundred()
{
    static const Decimal value = Decimal::fromInt(100);
    return value;
}

// a + b. A sum beyond 64 bits fails through toInt, like any other amount that does not fit,
// instead of wrapping round to a wrong (possibly small) total.
std::int64_t plus(std::int64_t a, std::int64_t b)
{
    std::int64_t result;
    if (__builtin_add_overflow(a, b, &result))
        return Decimal::fromInt(a).add(Decimal::fromInt(b), 0).toInt();
    return result;
}

std::int64_t sum(const std::vector<std::int64_t>& amounts)
{
    // The start value fixes the accumulator's type: a plain 0 would make it an int and narrow
    // every partial sum.
    return std::accumulate(amounts.begin(), amounts.end(), std::int64_t{0}, plus);
}

[[noreturn]] void refuse(const std::string& field)
{
    throw RuleViolation(rule_code::validationFailed, field);
}

// The index counts from 0 and rest brings its own leading dot: index 2 with ".quantity" gives
// "lines.2.quantity".
std::string lineField(std::size_t index, const char* rest)
{
    return "lines." + std::to_string(index) + rest;
}

// The discount in minor units, or none when it is negative or beyond the base: above 100
// percent, or an amount with a fraction or above the base.
std::optional<std::int64_t> discountAmount(const Discount& discount, std::int64_t base)
{
    // The cut to three decimals comes before the bounds checks, so 100.0004 percent counts as 100
    // and passes.
    const Decimal value = discount.value.truncate(kQuantityScale);
    if (value.isNegative())
        return std::nullopt;
    if (discount.type == DiscountType::percent) {
        if (value.compareTo(hundred()) > 0)
            return std::nullopt;
        // Multiplies before dividing, so the fraction of the percentage still counts: 12.5 percent
        // of 2000 is 25000 / 100 = 250.
        return Decimal::fromInt(base).multiply(value, kQuantityScale).divide(hundred(), 0).toInt();
    }
    // An amount is already in minor units, so 150.000 is accepted and 150.5 is refused rather than
    // rounded.
    const bool whole = value.compareTo(value.truncate(0)) == 0;
    if (!whole || value.compareTo(Decimal::fromInt(base)) > 0)
        return std::nullopt;
    return value.toInt();
}

std::int64_t grossOf(const CartLine& line, std::size_t index)
{
    // The sign and zero checks look at the cut value: 0.0004 becomes 0 and is refused, although it
    // was above zero as given.
    const Decimal quantity = line.quantity.truncate(kQuantityScale);
    if (quantity.isNegative() || quantity.isZero())
        refuse(lineField(index, ".quantity"));
    // The only rounding of the gross: 1.5 units at 333 make 499.5, which becomes 500.
    return quantity.multiply(Decimal::fromInt(line.unitPrice), kQuantityScale).roundToInt();
}

std::int64_t lineDiscountOf(const CartLine& line, std::int64_t gross, std::size_t index)
{
    if (!line.lineDiscount)
        return 0;
    const auto amount = discountAmount(*line.lineDiscount, gross);
    if (!amount)
        refuse(lineField(index, ".line_discount.value"));
    return *amount;
}

// Compares discountTotal × 100 with maxPercent × subtotal, so no division can round a case across
// the limit. With a subtotal of 999 and a limit of 10 percent, a discount of 99 gives 9900 against
// 9990 and passes, while 100 gives 10000 and needs approval. Exactly on the limit needs none.
bool needsApproval(std::int64_t discountTotal, std::int64_t subtotal, const Decimal& maxPercent)
{
    const Decimal given = Decimal::fromInt(discountTotal).multiply(hundred(), 0);
    const Decimal allowed =
        maxPercent.truncate(kQuantityScale).multiply(Decimal::fromInt(subtotal), kQuantityScale);
    return given.compareTo(allowed) > 0;
}

} // namespace

PricedCart priceCart(const std::vector<CartLine>& lines,
                     const std::optional<Discount>& cartDiscount, const Decimal& maxDiscountPercent)
{
    PricedCart cart;
    cart.lines.resize(lines.size());
    // A pass of its own, so that a bad quantity on any line is reported before a bad discount on
    // an earlier one.
    for (std::size_t i = 0; i < lines.size(); ++i)
        cart.lines[i].lineGross = grossOf(lines[i], i);

    std::vector<std::int64_t> nets(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PricedLine& priced = cart.lines[i];
        priced.lineDiscountAmount = lineDiscountOf(lines[i], priced.lineGross, i);
        // discountAmount refuses anything above the gross, so a discount cannot push the net below
        // zero.
        nets[i] = priced.lineGross - priced.lineDiscountAmount;
    }

    std::int64_t cartDiscountAmount = 0;
    if (cartDiscount) {
        // The base is the sum after line discounts: a line of 1000 with 100 off leaves 900, and a
        // cart discount of 10 percent is then 90, not 100.
        const auto amount = discountAmount(*cartDiscount, sum(nets));
        if (!amount)
            refuse("cart_discount.value");
        cartDiscountAmount = *amount;
    }
    const std::vector<std::int64_t> shares = allocateDiscount(cartDiscountAmount, nets);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CartLine& line = lines[i];
        PricedLine& priced = cart.lines[i];
        // Tax is worked out after both discounts, so this must come after allocateDiscount. A net
        // of 900 with a share of 100 is taxed on 800.
        const std::int64_t net = nets[i] - shares[i];
        priced.cartDiscountAmount = shares[i];
        priced.taxAmount = lineTax(net, line.taxRate, line.taxInclusive);
        // With tax included the net already holds it, and adding it again would charge it twice.
        // For 800 at 20 percent, added tax gives 160 and a line total of 960; included tax gives
        // 133 and the total stays 800.
        priced.lineTotal = line.taxInclusive ? net : plus(net, priced.taxAmount);
        priced.baseQuantity = baseQuantityOf(line.quantity, line.packFactor);

        cart.subtotal = plus(cart.subtotal, priced.lineGross);
        cart.discountTotal = plus(cart.discountTotal, priced.lineDiscountAmount);
        cart.taxTotal = plus(cart.taxTotal, priced.taxAmount);
        cart.total = plus(cart.total, priced.lineTotal);
    }
    // The loop gathered line discounts only; the cart discount joins once, as a whole.
    // needsApproval has to wait for this sum, because it judges both kinds of discount together.
    cart.discountTotal = plus(cart.discountTotal, cartDiscountAmount);
    cart.needsApproval = needsApproval(cart.discountTotal, cart.subtotal, maxDiscountPercent);
    return cart;
}

std::int64_t lineTax(std::int64_t net, const Decimal& taxRate, bool taxInclusive)
{
    const Decimal rate = taxRate.truncate(kQuantityScale);
    if (rate.isZero() || net == 0)
        return 0;
    // An included tax is part of a net that stands for 100 + rate percent: 1000 at 20 percent
    // holds 20000 / 120 = 166.67, so 167, where an added tax would be 200.
    const Decimal divisor = taxInclusive ? hundred().add(rate, kQuantityScale) : hundred();
    return Decimal::fromInt(net)
        .multiply(rate, kQuantityScale)
        .divide(divisor, kTaxQuotientScale)
        .roundToInt();
}

std::vector<std::int64_t> allocateDiscount(std::int64_t amount,
                                           const std::vector<std::int64_t>& nets)
{
    if (amount < 0)
        throw ArgumentError("A discount to share must not be negative", "amount",
                            std::to_string(amount));
    std::vector<std::int64_t> shares(nets.size(), 0);
    std::vector<std::size_t> eligible;
    // Summed in 128 bits, so nets that each fit in 64 bits cannot overflow the divisor used below.
    __int128 eligibleTotal = 0;
    for (std::size_t i = 0; i < nets.size(); ++i) {
        if (nets[i] > 0) {
            eligible.push_back(i);
            eligibleTotal += nets[i];
        }
    }
    // Also keeps the division below from meeting an eligibleTotal of 0.
    if (amount == 0 || eligible.empty())
        return shares;

    // amount × net needs up to 126 bits; the share itself never exceeds the amount.
    std::vector<__int128> remainders(nets.size(), 0);
    std::int64_t leftover = amount;
    // Each share is first floored. For 10 over nets of 100, 200 and 400 the products 1000, 2000
    // and 4000 over 700 give 1, 2 and 5 with remainders 300, 600 and 500, and 2 units are left
    // over.
    for (std::size_t i : eligible) {
        const __int128 product = static_cast<__int128>(amount) * nets[i];
        shares[i] = static_cast<std::int64_t>(product / eligibleTotal);
        remainders[i] = product - shares[i] * eligibleTotal;
        leftover -= shares[i];
    }
    // Each share lost less than one unit to its floor, so fewer units are left than lines share
    // them: the loop below hands out at most one more per line.
    if (leftover < 0 || static_cast<std::size_t>(leftover) >= eligible.size())
        throw StateError("a share of the discount was lost to rounding");
    // All remainders share one divisor, so they compare directly. In the example the 200 and 400
    // lines get the two units, making 1, 3 and 6. Stability keeps equal remainders in line order:
    // 10 over three equal nets is 4, 3, 3.
    std::stable_sort(eligible.begin(), eligible.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    for (std::size_t k = 0; k < static_cast<std::size_t>(leftover); ++k)
        ++shares[eligible[k]];
    return shares;
}

Decimal baseQuantityOf(const Decimal& quantity, const std::optional<Decimal>& packFactor)
{
    const Decimal units = quantity.truncate(kQuantityScale);
    if (!packFactor)
        return units;
    return units.multiply(packFactor->truncate(kQuantityScale), kQuantityScale);
}

} // namespace pos::core
