// The field checks shared by the pharmacy catalogue and denylist parsers: ids, bounded texts,
// zoned times.
#pragma once

#include "pos_app/platform/date_time.h"
#include "pos_core/json.h"
#include "pos_core/json_member.h"

#include <optional>
#include <string>
#include <string_view>

namespace pos::app::pharmacy_text {

// The object's value under the key; null when the key is absent. It refers into the object, so
// the object must outlive it: a temporary is refused.
using core::member;
// 26 ASCII letters or digits: the form of every pharmacy id (compared in lower case).
bool isId(const Json& value);
std::string lowerCase(std::string_view text);
// Text of first to last characters (not bytes) in length.
bool isTextOfLength(const Json& value, std::size_t first, std::size_t last);
// An ISO 8601 date-time that names its zone ("Z" or "+hh:mm"/"-hh:mm"), as UTC; none for
// anything else, a local time without a zone included.
std::optional<DateTime> zonedTime(const Json& value);

} // namespace pos::app::pharmacy_text
