// Trimming entered texts (reasons, searches) of surrounding white space.
#pragma once

#include <string>
#include <string_view>

namespace pos::app {

// The text without leading and trailing ASCII white space.
std::string trimmed(std::string_view text);

} // namespace pos::app
