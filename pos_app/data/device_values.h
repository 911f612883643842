// Reading and writing the device value store, as text or JSON, inside a caller's
// transaction or as a job of its own.
#pragma once

#include "pos_core/json.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class AppDatabase;
class SqliteConnection;

// The till's small key/value store (table device_values) of settings and state; the keys are
// those of DeviceKeys. Each operation is one statement on the connection it is given, so
// inside a transaction it is part of that transaction and rolled back with it.
struct DeviceValueAccess {
    // The stored text, or none without a row.
    static std::optional<std::string> value(SqliteConnection& connection, std::string_view key);
    // The stored text decoded as JSON; none without a row or when the stored JSON is null (so
    // readers have one test for "not set"). Text that is not JSON, or nests deeper than
    // core::maxJsonDepth, throws core::JsonTextError.
    static std::optional<Json> jsonValue(SqliteConnection& connection, std::string_view key);
    // A stored text, as read by value(), decoded as jsonValue() decodes it.
    static std::optional<Json> decoded(const std::optional<std::string>& text);
    // Inserts the row, or replaces the text of the row that has the key.
    static void setValue(SqliteConnection& connection, std::string_view key, std::string_view text);
    // Stores the JSON text of the value; a null value is stored as "null". A value nested deeper
    // than core::maxJsonDepth is refused with core::ArgumentError and nothing is stored.
    static void setJson(SqliteConnection& connection, std::string_view key, const Json& value);
    // Deletes the row; an absent key is no error.
    static void removeValue(SqliteConnection& connection, std::string_view key);
    // The writes and removals of the key through the connection so far, committed or rolled
    // back (a count never goes down): while it and PRAGMA data_version (the commits of other
    // connections) stay the same, the stored value is what it was.
    static std::uint64_t writesTo(SqliteConnection& connection, std::string_view key);

    // The same, each as its own statement on the database's worker.
    static QCoro::Task<std::optional<std::string>> value(AppDatabase& database, std::string key);
    static QCoro::Task<std::optional<Json>> jsonValue(AppDatabase& database, std::string key);
    static QCoro::Task<> setValue(AppDatabase& database, std::string key, std::string text);
    static QCoro::Task<> setJson(AppDatabase& database, std::string key, Json value);
    static QCoro::Task<> removeValue(AppDatabase& database, std::string key);
};

} // namespace pos::app
