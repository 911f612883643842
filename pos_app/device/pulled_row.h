// Reading the keys of one object the server sent, and refusing one that cannot be stored.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "pos_core/json_member.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

// An object from the server that cannot be stored: a key missing or of the wrong type, or a
// number that no 64-bit integer holds.
class BadRow : public core::TypeError {
public:
    using core::TypeError::TypeError;
};

// What a pull left out or replaced, one line of text each, for the app log.
using PullNotes = std::vector<std::string>;

namespace pulled {

// The object's value under the key; null when the key is absent or `object` is no object. The
// reference points into `object`, so a temporary (`member(stored.value_or(nullptr), k)`) is
// refused: its value would be gone by the next statement.
using core::member;

// The value under the key as the type asked for; BadRow names the key otherwise.
std::string text(const Json& object, std::string_view key);
std::optional<std::string> optionalText(const Json& object, std::string_view key);
// A JSON number, a fraction cut toward zero.
std::int64_t wholeNumber(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalWholeNumber(const Json& object, std::string_view key);
const Json& object(const Json& parent, std::string_view key);
const Json& object(Json&& parent, std::string_view key) = delete;
const Json& list(const Json& object, std::string_view key);
const Json& list(Json&& object, std::string_view key) = delete;
// An ISO 8601 date-time text.
DateTime time(const Json& object, std::string_view key);

// The row's value under `key` for a log line: JSON-quoted (so a line break cannot start a log
// line of its own) and cut to a readable length.
std::string idForLog(const Json& row, std::string_view key = "id");

// "skipped <stream> row <id>: <why>".
std::string skippedNote(std::string_view stream, const Json& row, const BadRow& why,
                        std::string_view key = "id");
// "<stream> row <id> came twice; the later one is kept".
std::string repeatedNote(std::string_view stream, const std::string& id);

} // namespace pulled
} // namespace pos::app
