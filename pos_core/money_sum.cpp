// Checked arithmetic of minor units.
#include "pos_core/money_sum.h"

#include <limits>

namespace pos::core {

std::optional<std::int64_t> moneySum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // The builtin returns true on overflow, without the undefined behaviour of a plain signed
    // addition.
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

std::optional<std::int64_t> moneySum(const std::optional<std::int64_t>& a, std::int64_t b)
{
    // None carries through, so in a chain of sums one overflow makes the final result none.
    return a ? moneySum(*a, b) : std::nullopt;
}

std::optional<std::int64_t> moneyDifference(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return std::nullopt;
    return difference;
}

std::optional<std::int64_t> moneyNegated(const std::optional<std::int64_t>& amount)
{
    // The minimum, -2^63, has no counterpart: 2^63 is one above the maximum.
    if (!amount || *amount == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return -*amount;
}

} // namespace pos::core
