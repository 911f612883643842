/*
 * Reads and writes single device_values rows on the caller's connection, with the JSON functions
 * converting on top of the text ones, which run the SQL.
 */
#include "pos_app/pos/stored_values.h"

#include "pos_app/data/sqlite_connection.h"

namespace pos::app::stored_values {

std::optional<std::string> text(SqliteConnection& connection, std::string_view key)
{
    auto statement = connection.prepare("SELECT value FROM device_values WHERE key = ?");
    statement.bind(1, key);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

nlohmann::ordered_json json(SqliteConnection& connection, std::string_view key)
{
    const auto stored = text(connection, key);
    // Stored text that is not JSON makes parse throw. A stored JSON null looks the same to the
    // caller as an absent key.
    return stored ? nlohmann::ordered_json::parse(*stored) : nlohmann::ordered_json();
}

void setText(SqliteConnection& connection, std::string_view key, std::string_view value)
{
    // ON CONFLICT needs a unique index or primary key on the key column; SQLite rejects the
    // statement without one.
    auto statement = connection.prepare(
        "INSERT INTO device_values (key, value) VALUES (?, ?) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    statement.bind(1, key).bind(2, value);
    statement.step();
}

void setJson(SqliteConnection& connection, std::string_view key, const nlohmann::ordered_json& value)
{
    setText(connection, key, value.dump());
}

void remove(SqliteConnection& connection, std::string_view key)
{
    auto statement = connection.prepare("DELETE FROM device_values WHERE key = ?");
    statement.bind(1, key);
    statement.step();
}

} // namespace pos::app::stored_values
