#pragma once

#include "pos_app/data/sql_value.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pos::app::pharmacy_text {

// The object's value under the key; null when the key is absent.
const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key);
// 26 ASCII letters or digits: the form of every pharmacy id (compared in lower case).
bool isId(const nlohmann::ordered_json& value);
std::string lowerCase(std::string_view text);
// Text of first to last characters (not bytes) in length.
bool isTextOfLength(const nlohmann::ordered_json& value, std::size_t first, std::size_t last);
// An ISO 8601 date-time that names its zone ("Z" or "+hh:mm"/"-hh:mm"), as UTC; none for
// anything else, a local time without a zone included.
std::optional<DateTime> zonedTime(const nlohmann::ordered_json& value);

} // namespace pos::app::pharmacy_text
