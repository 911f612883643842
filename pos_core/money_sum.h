// Sums, differences and negations of minor units that 64 bits may not hold.
#pragma once

#include <cstdint>
#include <optional>

namespace pos::core {

// None where the result is beyond 64 bits, so a figure past the limit is told apart instead of
// wrapping round to a wrong one.
std::optional<std::int64_t> moneySum(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> moneySum(const std::optional<std::int64_t>& a, std::int64_t b);
std::optional<std::int64_t> moneyDifference(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> moneyNegated(const std::optional<std::int64_t>& amount);

} // namespace pos::core
