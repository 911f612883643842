// Trimming entered texts (reasons, searches) of surrounding white space.
#pragma once

#include <string>
#include <string_view>

namespace pos::app {

// The UTF-8 text without leading and trailing white space: every Unicode space and separator
// (QChar::isSpace), the no-break space included, since a reason of no-break spaces says nothing.
// Bytes that are not well-formed UTF-8 are kept.
std::string trimmed(std::string_view text);

} // namespace pos::app
