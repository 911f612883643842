// Checked sums of minor units: a figure past 64 bits is none, never a wrapped amount.
#include "pos_core/money_sum.h"

#include <gtest/gtest.h>

#include <limits>

namespace pos::core {
namespace {

constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();

TEST(MoneySum, GivesNoneWhereSixtyFourBitsCannotHoldTheFigure)
{
    EXPECT_EQ(moneySum(most - 1, 1), most);
    EXPECT_EQ(moneySum(most, 1), std::nullopt);
    EXPECT_EQ(moneySum(least, -1), std::nullopt);
    EXPECT_EQ(moneySum(std::optional<std::int64_t>(), 1), std::nullopt) << "none stays none";
    EXPECT_EQ(moneyDifference(0, least), std::nullopt);
    EXPECT_EQ(moneyDifference(-1, most), least);
    EXPECT_EQ(moneyNegated(least), std::nullopt);
    EXPECT_EQ(moneyNegated(least + 1), most);
    EXPECT_EQ(moneyNegated(std::nullopt), std::nullopt);
}

} // namespace
} // namespace pos::core
