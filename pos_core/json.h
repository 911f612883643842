// The JSON value every layer exchanges: nlohmann's ordered_json, declared without its body.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pos {

// Keeps object keys in the order they were written (key order is part of the wire and stored
// forms) and numbers in their integer or decimal form. Include <nlohmann/json.hpp> where a
// value is built or read.
using Json = nlohmann::ordered_json;

} // namespace pos
