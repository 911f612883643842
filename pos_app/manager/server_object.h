// Strict readers for the keys of back-office records that the device readers do not cover.
#pragma once

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app::server_object {

using Json = nlohmann::ordered_json;

// A JSON integer; a fraction, another type or a number past 64 bits is a BadRow.
std::int64_t integer(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const Json& object, std::string_view key);

// The text form of the value read as an ISO 8601 date-time; none when absent, null or not one.
std::optional<QDateTime> optionalDateTime(const Json& object, std::string_view key);

// A list whose entries are taken in their text form; absent or null gives an empty list.
std::vector<std::string> textList(const Json& object, std::string_view key);

// The answer's "data" as an object; a BadRow otherwise.
const Json& dataObject(const Json& answer);

} // namespace pos::app::server_object
