/*
 * Checks the arithmetic of a cart from single steps up to whole carts: sharing a discount over
 * lines, the tax of one line, then priceCart with its gross amounts, discounts, limits and
 * approval. Small helpers build lines and discounts from decimal text, and tables feed them in.
 * Amounts are whole minor units, while quantities, rates and percentages are decimals. A refused
 * cart raises a violation that names the field, whereas figures too large for 64 bits raise
 * StateError.
 */
#include "pos_core/errors.h"
#include "pos_core/pricing.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pos::core {
namespace {

using test::dec;
using test::expectViolation;

// Fields not set here keep their defaults, and the tests below count on those meaning no tax, no
// discount and a pack factor of one.
CartLine line(std::int64_t unitPrice, const char* quantity = "1")
{
    return CartLine{.unitPrice = unitPrice, .quantity = dec(quantity)};
}

// The line is taken by value, so the caller's own line stays as it was and calls can be nested in
// a table row.
CartLine withDiscount(CartLine cartLine, DiscountType type, const char* value)
{
    cartLine.lineDiscount = Discount{type, dec(value)};
    return cartLine;
}

Discount percent(const char* value)
{
    return {DiscountType::percent, dec(value)};
}
Discount amount(const char* value)
{
    return {DiscountType::amount, dec(value)};
}

TEST(DiscountAllocation, SharesByLargestRemainder)
{
    struct Case {
        std::int64_t amount;
        std::vector<std::int64_t> nets;
        std::vector<std::int64_t> shares;
    };
    // Each share is first cut to a whole unit, then the units left over go to the largest
    // remainders. For 101 over 2000 the exact shares are 50.5, 0, 16.8 and 33.7; cut, they make
    // 99, so the third and fourth lines get one more each. Equal remainders favour the earlier
    // line, as in 34, 33, 33. A negative net takes no share and does not shrink the base: 10 over
    // 100 and 100 is 5 each. In the last row even the sum of the nets is past 64 bits.
    const Case cases[] = {
        {101, {1000, 0, 333, 667}, {50, 0, 17, 34}},
        {100, {100, 100, 100}, {34, 33, 33}},
        {0, {100, 200}, {0, 0}},
        {5, {0, 0}, {0, 0}},
        {5, {}, {}},
        {10, {-50, 100, 100}, {0, 5, 5}},
        {1, {1, 1}, {1, 0}},
        {INT64_MAX, {INT64_MAX, INT64_MAX}, {INT64_MAX / 2 + 1, INT64_MAX / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const auto shares = allocateDiscount(c.amount, c.nets);
        EXPECT_EQ(shares, c.shares);
    }
    EXPECT_THROW(allocateDiscount(-1, {100}), ArgumentError);
}

TEST(LineTax, WorksAtSixDecimalsAndRoundsHalfAwayFromZero)
{
    struct Case {
        std::int64_t net;
        const char* rate;
        bool inclusive;
        std::int64_t tax;
    };
    // Inclusive tax is taken out of the net, 1150 * 15 / 115 = 150, while exclusive tax is worked
    // on top of it, 1000 * 15 / 100 = 150. The last two rows sit on either side of the half: 0.5
    // rounds to 1 and 0.4 to 0.
    const Case cases[] = {
        {1150, "15", true, 150},     {1000, "15", false, 150}, {999, "7.5", true, 70},
        {0, "15", false, 0},         {1000, "0", true, 0},     {1000, "0.0009", false, 0},
        {1000, "7.5005", false, 75}, {5, "10", false, 1},      {4, "10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.net) + " at " + c.rate);
        EXPECT_EQ(lineTax(c.net, dec(c.rate), c.inclusive), c.tax);
    }
}

TEST(CartPricing, EmptyCartPricesToZero)
{
    // Ten percent of nothing is zero, so even a limit of zero calls for no approval, and there is
    // no subtotal to divide by.
    const PricedCart priced = priceCart({}, percent("10"), dec("0"));
    EXPECT_TRUE(priced.lines.empty());
    EXPECT_EQ(priced.subtotal, 0);
    EXPECT_EQ(priced.total, 0);
    EXPECT_EQ(priced.discountTotal, 0);
    EXPECT_FALSE(priced.needsApproval);
}

TEST(CartPricing, GrossTakesThreeDecimalsAndRoundsOnce)
{
    // The quantity is cut, not rounded, to three decimals before it is multiplied: 1.234 * 999 =
    // 1232.766 gives 1233, where 1.235 would give 1234. The product is then rounded half up, as
    // 0.499 and 0.5 show in the last two rows.
    const std::tuple<const char*, std::int64_t, std::int64_t> cases[] = {{"1.2345", 999, 1233},
                                                                         {"0.5", 3, 2},
                                                                         {"2.0009", 100, 200},
                                                                         {"0.001", 499, 0},
                                                                         {"0.001", 500, 1}};
    for (const auto& [quantity, price, gross] : cases) {
        SCOPED_TRACE(quantity);
        EXPECT_EQ(priceCart({line(price, quantity)}, std::nullopt, dec("0")).lines[0].lineGross,
                  gross);
    }
}

TEST(CartPricing, BaseQuantityUsesThreeDecimalsOfBoth)
{
    CartLine packs = line(100, "1.5");
    packs.packFactor = dec("12");
    CartLine thirds = line(100, "3");
    // The factor counts as 0.333, so three packs make 0.999; rounding the exact 0.9999 would give
    // 1.000.
    thirds.packFactor = dec("0.3333");
    const PricedCart priced =
        priceCart({packs, thirds, line(100, "2.0009")}, std::nullopt, dec("0"));
    EXPECT_EQ(priced.lines[0].baseQuantity, dec("18.000"));
    EXPECT_EQ(priced.lines[1].baseQuantity, dec("0.999"));
    EXPECT_EQ(priced.lines[2].baseQuantity, dec("2.000"));
}

TEST(CartPricing, DiscountBounds)
{
    struct Case {
        const char* name;
        CartLine cartLine;
        std::optional<Discount> cartDiscount;
        std::optional<const char*> refusedField; // none when accepted
        // Read only for accepted rows; the 0 in a refused row has no meaning.
        std::int64_t total;
    };
    // A percent discount is cut to whole units: 12.5 percent of 999 is 124.875, so 124 comes off
    // and 875 is left. The percentage itself counts to three decimals, which lets 100.0005 pass as
    // 100 and -0.0009 as zero. A cart amount is held against what the line discounts leave: 1000 -
    // 400 allows 600 but not 601.
    const Case cases[] = {
        {"percent 100", withDiscount(line(999), DiscountType::percent, "100"), std::nullopt,
         std::nullopt, 0},
        {"percent 100.0005 counts as 100",
         withDiscount(line(999), DiscountType::percent, "100.0005"), std::nullopt, std::nullopt, 0},
        {"percent 100.001", withDiscount(line(999), DiscountType::percent, "100.001"), std::nullopt,
         "lines.0.line_discount.value", 0},
        {"percent 12.5 of 999", withDiscount(line(999), DiscountType::percent, "12.5"),
         std::nullopt, std::nullopt, 875},
        {"amount 0.5", withDiscount(line(999), DiscountType::amount, "0.5"), std::nullopt,
         "lines.0.line_discount.value", 0},
        {"amount equal to gross", withDiscount(line(999), DiscountType::amount, "999"),
         std::nullopt, std::nullopt, 0},
        {"amount above gross", withDiscount(line(999), DiscountType::amount, "1000"), std::nullopt,
         "lines.0.line_discount.value", 0},
        {"cart amount against nets after line discounts",
         withDiscount(line(1000), DiscountType::amount, "400"), amount("600"), std::nullopt, 0},
        {"cart amount above those nets", withDiscount(line(1000), DiscountType::amount, "400"),
         amount("601"), "cart_discount.value", 0},
        {"cart percent above 100", line(1000), percent("100.5"), "cart_discount.value", 0},
        // Negative discounts arrive only from stored or received carts; they are refused like any
        // other out-of-bounds value.
        {"negative line percent", withDiscount(line(1000), DiscountType::percent, "-5"),
         std::nullopt, "lines.0.line_discount.value", 0},
        {"negative line amount", withDiscount(line(1000), DiscountType::amount, "-1"), std::nullopt,
         "lines.0.line_discount.value", 0},
        {"negative cart discount", line(1000), amount("-10"), "cart_discount.value", 0},
        {"negative cart percent", line(1000), percent("-0.001"), "cart_discount.value", 0},
        {"below a thousandth counts as zero", line(1000), percent("-0.0009"), std::nullopt, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto price = [&] { return priceCart({c.cartLine}, c.cartDiscount, dec("100")); };
        if (c.refusedField) {
            expectViolation(price, "validation_failed", std::string(*c.refusedField));
        } else {
            EXPECT_EQ(price().total, c.total);
        }
    }
}

TEST(CartPricing, QuantityMustBeAboveZeroAtThreeDecimals)
{
    // 0.0004 is above zero as written but is cut to 0.000, so it is refused like a plain zero.
    const char* refused[] = {"0", "-1", "0.0004", "-0.0004", "0.000"};
    for (const char* quantity : refused) {
        SCOPED_TRACE(quantity);
        expectViolation(
            [&] {
                // A good line goes first so that the index in the field shows which line was at
                // fault.
                priceCart({line(100), line(100, quantity)}, std::nullopt, dec("0"));
            },
            "validation_failed", "lines.1.quantity");
    }
    // The smallest quantity that counts: a thousandth of 1000 is 1.
    EXPECT_EQ(priceCart({line(1000, "0.001")}, std::nullopt, dec("0")).total, 1);
}

TEST(CartPricing, FirstBadValueIsNamed)
{
    // Three faults at once: 101 percent on the first line, 500 off a line of 100, and a cart
    // discount far above the nets. The earliest line must be the one named.
    const std::vector<CartLine> lines = {withDiscount(line(100), DiscountType::percent, "101"),
                                         line(100),
                                         withDiscount(line(100), DiscountType::amount, "500")};
    expectViolation([&] { priceCart(lines, amount("100000"), dec("0")); }, "validation_failed",
                    "lines.0.line_discount.value");
    // Quantities are checked over all lines before any discount.
    std::vector<CartLine> withBadQuantity = lines;
    // The last line now has a bad quantity while the first still has its bad discount; the
    // quantity must win.
    withBadQuantity[2].quantity = dec("0");
    expectViolation([&] { priceCart(withBadQuantity, std::nullopt, dec("0")); },
                    "validation_failed", "lines.2.quantity");
}

// Each line fits 64 bits but the cart does not: the sums must fail like any amount beyond 64
// bits, never wrap round to a small total.
TEST(CartPricing, TotalsBeyond64BitsFail)
{
    CartLine taxed = line(INT64_MAX);
    taxed.taxRate = dec("10");
    // INT64_MAX / 2 + 1 is 2^62, so two such lines make 2^63, one more than fits. In the taxed
    // cart the tax fits by itself, and only adding it to the net goes past the limit.
    const std::vector<std::vector<CartLine>> carts = {
        {line(INT64_MAX / 2 + 1), line(INT64_MAX / 2 + 1)},
        // Wrapped round, these four would cost 4 minor units.
        std::vector<CartLine>(4, line(INT64_MAX / 2 + 2)),
        {taxed},
    };
    for (std::size_t i = 0; i < carts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(priceCart(carts[i], std::nullopt, dec("0")), StateError);
        // A discount must not rescue the cart: 99 percent of 2^63 would fit again, but the sum
        // before the discount does not.
        EXPECT_THROW(priceCart(carts[i], percent("1"), dec("0")), StateError);
    }
}

TEST(CartPricing, CartDiscountOverZeroNets)
{
    // Both lines are discounted down to a net of zero, one by percent and one by amount, which
    // leaves the cart discount nothing to be shared over.
    const std::vector<CartLine> lines = {withDiscount(line(500), DiscountType::percent, "100"),
                                         withDiscount(line(300), DiscountType::amount, "300")};
    const PricedCart priced = priceCart(lines, percent("50"), dec("100"));
    EXPECT_EQ(priced.lines[0].cartDiscountAmount, 0);
    EXPECT_EQ(priced.lines[1].cartDiscountAmount, 0);
    // 500 and 300 from the lines; the cart's 50 percent of zero adds nothing.
    EXPECT_EQ(priced.discountTotal, 800);
    // A fixed amount, unlike a percent, cannot shrink with the nets, so even 1 is above the zero
    // that is left.
    expectViolation([&] { priceCart(lines, amount("1"), dec("100")); }, "validation_failed",
                    "cart_discount.value");
}

TEST(CartPricing, ApprovalIsComparedExactly)
{
    struct Case {
        const char* discount;
        const char* limit;
        bool needsApproval;
    };
    // Reaching the limit is allowed and only passing it needs approval: 250 of 2500 is exactly 10
    // percent. 251 is 10.04 percent, which is within a limit of 10.04 but above 10.039, so a
    // percentage rounded before the comparison would give wrong answers here.
    const Case cases[] = {
        {"250", "10", false},    {"251", "10", true},       {"0", "0", false},
        {"1", "0", true},        {"250", "10.0009", false}, {"251", "10.04", false},
        {"251", "10.039", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " within " + c.limit);
        const PricedCart priced = priceCart({line(2500)}, amount(c.discount), dec(c.limit));
        EXPECT_EQ(priced.subtotal, 2500);
        EXPECT_EQ(priced.needsApproval, c.needsApproval);
    }
}

// A cart of every kind of line: the figures must add up line by line and in total.
TEST(CartPricing, MixedCartKeepsItsInvariants)
{
    CartLine packs = withDiscount(line(1299, "2"), DiscountType::percent, "7.5");
    packs.packFactor = dec("12");
    packs.taxRate = dec("15");
    packs.taxInclusive = true;
    CartLine added = withDiscount(line(333, "3.333"), DiscountType::amount, "10");
    added.taxRate = dec("7.5");
    CartLine untaxed = line(10001, "1");
    const std::vector<CartLine> lines = {packs, added, untaxed};

    const PricedCart priced = priceCart(lines, percent("12.5"), dec("10"));
    // The same cart priced a second time must give the same line totals, so nothing may be carried
    // over from one call to the next.
    const PricedCart again = priceCart(lines, percent("12.5"), dec("10"));

    std::int64_t shares = 0;
    std::int64_t lineDiscounts = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const PricedLine& p = priced.lines[i];
        // Tax is worked on what is left after both discounts, the line's own and its share of the
        // cart's.
        const std::int64_t net = p.lineGross - p.lineDiscountAmount - p.cartDiscountAmount;
        // Inclusive tax is already inside the net, so adding it again would charge it twice.
        EXPECT_EQ(p.lineTotal, lines[i].taxInclusive ? net : net + p.taxAmount);
        EXPECT_EQ(p.taxAmount, lineTax(net, lines[i].taxRate, lines[i].taxInclusive));
        EXPECT_EQ(p.lineTotal, again.lines[i].lineTotal);
        shares += p.cartDiscountAmount;
        lineDiscounts += p.lineDiscountAmount;
    }
    EXPECT_EQ(priced.lines[0].lineGross, 2598);
    // 7.5 percent of 2598 is 194.85, cut to 194.
    EXPECT_EQ(priced.lines[0].lineDiscountAmount, 194);
    // 333 * 3.333 is 1109.889, rounded to 1110.
    EXPECT_EQ(priced.lines[1].lineGross, 1110);
    EXPECT_EQ(priced.lines[0].baseQuantity, dec("24.000"));
    EXPECT_EQ(priced.discountTotal, lineDiscounts + shares);
    // The nets after line discounts come to 13505, and 12.5 percent of that is 1688.125. The
    // whole-number division cuts it to 1688, which the shares must add up to without losing a
    // unit.
    EXPECT_EQ(shares, (2598 - 194 + 1110 - 10 + 10001) * 125 / 1000);
    // The subtotal is the gross of the lines, before any discount or tax.
    EXPECT_EQ(priced.subtotal, 2598 + 1110 + 10001);
    EXPECT_EQ(
        priced.total,
        std::accumulate(priced.lines.begin(), priced.lines.end(), std::int64_t{0},
                        [](std::int64_t sum, const PricedLine& p) { return sum + p.lineTotal; }));
    // Discounts of 194 + 10 + 1688 = 1892 on 13709 are about 13.8 percent, above the limit of 10.
    EXPECT_TRUE(priced.needsApproval);
}

TEST(RuleViolationText, NamesCodeAndField)
{
    EXPECT_EQ(RuleViolation("over_return").toString(), "RuleViolation(over_return)");
    EXPECT_EQ(RuleViolation("payment_mismatch", "tendered").toString(),
              "RuleViolation(payment_mismatch, tendered)");
    // what() must give the same text as toString(), so that a caller who catches the base
    // exception also sees the code and field.
    EXPECT_STREQ(RuleViolation("payment_mismatch", "tendered").what(),
                 "RuleViolation(payment_mismatch, tendered)");
    // The count is fixed on purpose of the check: adding or removing a code fails here until this
    // number is changed too.
    EXPECT_EQ(rule_code::all.size(), 34u);
}

} // namespace
} // namespace pos::core
