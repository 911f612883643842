// The text a JSON value from the server is stored as, where a column or device value is text.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace pos::app {

// A string as it is; an integer in decimal digits; any other number in its shortest round-trip
// decimal form with at least one digit after the point and never an exponent ("16.0",
// "0.0000001"), so that Decimal reads it; true, false and null as those words; a list or an
// object as its JSON text.
std::string textForm(const Json& value);

} // namespace pos::app
