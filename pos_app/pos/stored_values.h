#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class SqliteConnection;

// Device values read and written on the open connection, so that they join the caller's
// transaction. Keys are the DeviceKeys names.
namespace stored_values {

std::optional<std::string> text(SqliteConnection& connection, std::string_view key);
// The stored JSON, or null when the key is absent.
nlohmann::ordered_json json(SqliteConnection& connection, std::string_view key);
void setText(SqliteConnection& connection, std::string_view key, std::string_view value);
void setJson(SqliteConnection& connection, std::string_view key, const nlohmann::ordered_json& value);
void remove(SqliteConnection& connection, std::string_view key);

} // namespace stored_values
} // namespace pos::app
