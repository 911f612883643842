// Reading JSON text into a value, bounded in nesting and size, at a cost linear in the text.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace pos::core {

// Deeper than any real answer or stored value. Copying, comparing and writing a value recurse
// once per level, so without a bound a small hostile text could overflow the stack.
inline constexpr int maxJsonDepth = 256;

// Text that is not one JSON value, or one beyond the bounds of parseJson.
class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one JSON value the text holds, with nothing but white space around it. Objects keep the
// order of their keys; a key written twice keeps its first place and takes its last value.
// Throws JsonTextError for text that is not JSON, that nests deeper than maxJsonDepth, or that
// is longer than maxBytes.
Json parseJson(std::string_view text,
               std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Whether the value nests no deeper than maxJsonDepth, so that its text reads back.
bool withinJsonDepth(const Json& value);

} // namespace pos::core
