// Amounts and counts of a server answer as whole numbers.
#pragma once

#include "pos_core/json.h"

#include <cstdint>
#include <optional>

namespace pos::app {

// A number cut toward zero to a whole number (minor units, a count); none for anything else,
// or beyond 64 bits.
std::optional<std::int64_t> minorUnits(const Json& value);

// The figure `key` of `object`: a number cut toward zero, 0 when absent or null. Anything else
// (a text, a list, a number beyond 64 bits) is a core::TypeError naming the key, so a figure
// that does not read fails the load rather than showing as 0.
std::int64_t figureOf(const Json& object, const char* key);

} // namespace pos::app
