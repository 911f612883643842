/*
 * Checks how the price and tax of a sold line are refunded over one or more returns. LineReturns
 * carries running state, so the order of take() calls matters: each call works out a share of the
 * whole line, adds it to the refunded totals and lowers left(). refundShare is tested as plain
 * arithmetic, with that state passed in as arguments.
 */
#include "pos_core/returns.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>

namespace pos::core {
namespace {

using test::dec;
using test::expectViolation;

struct Refunded {
    std::int64_t amount;
    std::int64_t tax;
};

// A line of 3 units for 1000 with 130 tax, returned in the given steps.
TEST(LineRefunds, AllReturnsTogetherRefundExactlyTheLine)
{
    struct Case {
        std::vector<const char*> steps;
        std::vector<Refunded> refunds;
    };
    // Each share is rounded from the full 1000 and 130, and the return that empties the line takes
    // the remainder: 333 + 333 leaves 334, and 43 + 43 leaves 44. Digits past the third decimal
    // are dropped: 2.0009 rounded up to 2.001 would exceed the 3 sold.
    const Case cases[] = {
        {{"1", "1", "1"}, {{333, 43}, {333, 43}, {334, 44}}},
        {{"2", "1"}, {{667, 87}, {333, 43}}},
        {{"3"}, {{1000, 130}}},
        {{"1.0004", "2.0009"}, {{333, 43}, {667, 87}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.size());
        LineReturns line(SoldLine{dec("3"), dec("3"), 1000, 130});
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const ReturnShare share = line.take(dec(c.steps[i]));
            EXPECT_EQ(share.amount, c.refunds[i].amount) << "step " << i;
            EXPECT_EQ(share.taxAmount, c.refunds[i].tax) << "step " << i;
        }
        EXPECT_EQ(line.refunded(), 1000);
        EXPECT_EQ(line.refundedTax(), 130);
        EXPECT_EQ(line.left(), dec("0.000"));
    }
}

TEST(LineRefunds, OverReturnChangesNothing)
{
    LineReturns line(SoldLine{dec("3"), dec("3"), 1000, 130});
    line.take(dec("2"));
    // Only 1.000 is left, so a thousandth more is refused; the checks after it would expose a
    // partly applied return.
    expectViolation([&] { line.take(dec("1.001")); }, "over_return", std::nullopt);
    EXPECT_EQ(line.returnedBaseQuantity(), dec("2.000"));
    EXPECT_EQ(line.refunded(), 667);
    EXPECT_EQ(line.left(), dec("1.000"));
    line.take(dec("1"));
    expectViolation([&] { line.take(dec("1")); }, "over_return", std::nullopt);
}

TEST(LineRefunds, PacksComeBackInBaseUnits)
{
    // 2 packs of 12 for 1001: half a pack is 6 base units, 1001 × 6 / 24 = 250.25.
    LineReturns line(SoldLine{dec("2"), dec("24"), 1001, 0});
    EXPECT_EQ(line.left(), dec("2.000"));
    const ReturnShare half = line.take(dec("0.5"));
    EXPECT_EQ(half.baseQuantity, dec("6.000"));
    EXPECT_EQ(half.amount, 250);
    EXPECT_EQ(line.left(), dec("1.500"));
    // The closing return gets 1001 − 250 = 751.
    EXPECT_EQ(line.take(dec("1.5")).amount, 751);
}

TEST(LineRefunds, ResumesFromEarlierReturns)
{
    // The last three arguments restore earlier state: base quantity returned, amount refunded and
    // tax refunded.
    LineReturns line(SoldLine{dec("3"), dec("3"), 1000, 130}, dec("2"), 667, 87);
    EXPECT_EQ(line.left(), dec("1.000"));
    const ReturnShare last = line.take(dec("1"));
    EXPECT_EQ(last.amount, 333);
    EXPECT_EQ(last.taxAmount, 43);
}

TEST(RefundShare, NeverMoreThanIsLeft)
{
    struct Case {
        std::int64_t total;
        const char* soldBase;
        const char* returnedBase;
        std::int64_t refundedSoFar;
        const char* thisBase;
        std::int64_t share;
    };
    // In the fourth row the rounded share would be 333, but 1000 − 995 leaves 5. In the last row
    // 3.0001 exceeds the 3 sold, yet the share stops at the total.
    const Case cases[] = {
        {1000, "3", "0", 0, "1", 333},   // 333.333333
        {1000, "3", "0", 0, "2", 667},   // 666.666666 rounds up
        {1000, "3", "2", 667, "1", 333}, // the last return takes the rest
        {1000, "3", "1", 995, "1", 5},   // capped at what is left
        {1001, "24", "0", 0, "6", 250},      {5, "2", "0", 0, "1", 3}, // 2.5 rounds away from zero
        {1000, "3", "0", 0, "3.0001", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + c.thisBase);
        EXPECT_EQ(refundShare(c.total, dec(c.soldBase), dec(c.returnedBase), c.refundedSoFar,
                              dec(c.thisBase)),
                  c.share);
    }
}

} // namespace
} // namespace pos::core
