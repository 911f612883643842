// A JSON number read as a 64-bit integer without wrapping, for counts and amounts sent by others.
#pragma once

#include "pos_core/json.h"

#include <cstdint>
#include <optional>

namespace pos::core {

// A JSON number as a 64-bit integer, a fraction cut toward zero; none for anything else and
// for a number that no 64-bit integer holds (never wrapped, never converted with undefined
// behaviour).
std::optional<std::int64_t> truncatedInt(const Json& value);

} // namespace pos::core
