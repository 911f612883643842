// Looking up one member of a JSON object that others wrote (the server, a stored row, a settings
// file): every reader of outside JSON finds its members here and checks their types on top.
#pragma once

#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos::core {

// The value under the key; nullptr when the key is absent or `object` is no object. A null
// value is found like any other. The pointer points into `object`, so a temporary is refused:
// its value would be gone by the next statement.
const Json* findMember(const Json& object, std::string_view key);
const Json* findMember(Json&& object, std::string_view key) = delete;

// The value under the key; null when the key is absent or `object` is no object. Refuses a
// temporary for the same reason.
const Json& member(const Json& object, std::string_view key);
const Json& member(Json&& object, std::string_view key) = delete;

// The value under the key when it is of the type asked; none when it is absent, null or of any
// other type (a number that no 64-bit integer holds included), for readers that fall back.
std::optional<std::string> textMember(const Json& object, std::string_view key);
std::optional<std::int64_t> wholeNumberMember(const Json& object, std::string_view key);
// True only for the boolean true.
bool flagMember(const Json& object, std::string_view key);

} // namespace pos::core
