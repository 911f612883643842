// The device value store's fixed statements, and the count of writes per key each connection keeps.
#include "pos_app/data/device_values.h"

#include "pos_app/data/bound_values.h"
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_core/errors.h"
#include "pos_core/json_text.h"

#include <nlohmann/json.hpp>
#include <sqlcipher/sqlite3.h>

#include <functional>
#include <map>

namespace pos::app {
namespace {

const DeviceValuesTable deviceValues;

Expr hasKey(std::string_view key)
{
    return deviceValues.key() == std::string(key);
}

// The writes through a connection to each key, kept on the connection (SQLite's client data) and
// destroyed with it.
using KeyWrites = std::map<std::string, std::uint64_t, std::less<>>;
constexpr const char* keyWritesName = "device-value-writes";

// Gives the connection's map, made on first use. The reference stays good while the connection is
// open, since nothing here replaces the client data once it is set.
KeyWrites& keyWritesOf(SqliteConnection& connection)
{
    if (void* kept = sqlite3_get_clientdata(connection.handle(), keyWritesName))
        return *static_cast<KeyWrites*>(kept);
    auto* made = new KeyWrites;
    // When SQLite cannot store the pointer it calls the destructor callback itself, so the map is
    // already freed on this path and deleting it again here would be a double free.
    if (sqlite3_set_clientdata(connection.handle(), keyWritesName, made, [](void* kept) {
            delete static_cast<KeyWrites*>(kept);
        }) != SQLITE_OK)
        throw SqliteError(SQLITE_NOMEM, "Could not count the device values written.");
    return *made;
}

void countWrite(SqliteConnection& connection, std::string_view key)
{
    KeyWrites& writes = keyWritesOf(connection);
    // The map's std::less<> comparator lets find() take the string_view as it is; a std::string is
    // built only for a key's first write.
    const auto kept = writes.find(key);
    if (kept != writes.end())
        ++kept->second;
    else
        writes.emplace(std::string(key), 1);
}

} // namespace

// Every write and most reads take device values: one fixed statement each, prepared once.
std::optional<std::string> DeviceValueAccess::value(SqliteConnection& connection,
                                                    std::string_view key)
{
    auto statement = connection.prepare("SELECT value FROM device_values WHERE key = ?");
    // The key is the table's conflict target in setValue(), so at most one row can match and a
    // single step is enough.
    if (!statement.bind(1, key).step())
        return std::nullopt;
    return statement.text(0);
}

std::optional<Json> DeviceValueAccess::jsonValue(SqliteConnection& connection, std::string_view key)
{
    return decoded(value(connection, key));
}

std::optional<Json> DeviceValueAccess::decoded(const std::optional<std::string>& text)
{
    // Both a missing row and a stored "null" end as none, while values such as {}, 0 or false are
    // still returned.
    if (!text)
        return std::nullopt;
    // Stored values are the till's own writes, so their size is not bounded here; their depth
    // is, by setJson.
    Json json = core::parseJson(*text);
    if (json.is_null())
        return std::nullopt;
    return json;
}

void DeviceValueAccess::setValue(SqliteConnection& connection, std::string_view key,
                                 std::string_view text)
{
    // excluded is the row the insert tried to add, so writing "a" and then "b" under one key
    // leaves one row that holds "b".
    auto statement = connection.prepare("INSERT INTO device_values (key, value) VALUES (?, ?) "
                                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    // Counted before the statement runs, so a write that then fails is counted too. A count that
    // is too high only makes a reader fetch the value again; one that is too low would let it keep
    // an outdated value.
    countWrite(connection, key);
    runWith(statement, key, text);
}

void DeviceValueAccess::setJson(SqliteConnection& connection, std::string_view key,
                                const Json& value)
{
    // Checked before anything is counted or written, and against the same limit that decoding
    // applies, so a value accepted here is not too deep to be read back.
    if (!core::withinJsonDepth(value))
        throw core::ArgumentError("The value of " + std::string(key) + " nests deeper than " +
                                      std::to_string(core::maxJsonDepth) + " levels",
                                  "value");
    setValue(connection, key, value.dump());
}

void DeviceValueAccess::removeValue(SqliteConnection& connection, std::string_view key)
{
    // The removal counts even when the key has no row: two writes and one removal of a key bring
    // its count to 3.
    countWrite(connection, key);
    deleteFrom(connection, deviceValues).where(hasKey(key)).go();
}

std::uint64_t DeviceValueAccess::writesTo(SqliteConnection& connection, std::string_view key)
{
    // Asking for a count creates the map on a connection that has none yet, so this can throw
    // SqliteError as a write can.
    const KeyWrites& writes = keyWritesOf(connection);
    const auto kept = writes.find(key);
    return kept == writes.end() ? 0 : kept->second;
}

QCoro::Task<std::optional<std::string>> DeviceValueAccess::value(AppDatabase& database,
                                                                 std::string key)
{
    // The lambda may hold key by reference because key is a by-value parameter: it lives in the
    // coroutine's frame, which stays suspended here until the job has ended. A string_view
    // parameter could outlive the caller's text. Inside, the connection as first argument picks
    // the synchronous overload, which does the work.
    co_return co_await database.run([&](SqliteConnection& c) { return value(c, key); });
}

QCoro::Task<std::optional<Json>> DeviceValueAccess::jsonValue(AppDatabase& database,
                                                              std::string key)
{
    co_return co_await database.run([&](SqliteConnection& c) { return jsonValue(c, key); });
}

QCoro::Task<> DeviceValueAccess::setValue(AppDatabase& database, std::string key, std::string text)
{
    co_await database.run([&](SqliteConnection& c) { setValue(c, key, text); });
}

QCoro::Task<> DeviceValueAccess::setJson(AppDatabase& database, std::string key, Json value)
{
    // The depth check and dump() run inside the job as well, so value must stay unchanged in the
    // frame until the job ends.
    co_await database.run([&](SqliteConnection& c) { setJson(c, key, value); });
}

QCoro::Task<> DeviceValueAccess::removeValue(AppDatabase& database, std::string key)
{
    co_await database.run([&](SqliteConnection& c) { removeValue(c, key); });
}

} // namespace pos::app
