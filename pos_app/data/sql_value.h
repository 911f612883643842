// The values SQLite hands over and the conversions of each column type to and from them.
#pragma once

#include "pos_app/platform/date_time.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pos::app {

// A value as SQLite stores it in our schema: NULL, INTEGER or TEXT (no column is floating-point).
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

inline bool isNull(const SqlValue& value)
{
    return std::holds_alternative<std::nullptr_t>(value);
}

// The value as readable text: NULL as "null", text unquoted.
std::string sqlValueText(const SqlValue& value);

// "2026-03-01T12:00:00.000Z"
std::string formatDateTime(DateTime value);

// How each application-side type is written to and read from a column. Reading throws
// std::runtime_error when the stored value cannot be converted.
template <class T>
struct SqlTraits;

template <>
struct SqlTraits<std::string> {
    static SqlValue toSql(const std::string& value) { return value; }
    static std::string fromSql(const SqlValue& value);
    static std::string text(const std::string& value) { return value; }
};

template <>
struct SqlTraits<std::int64_t> {
    static SqlValue toSql(std::int64_t value) { return value; }
    static std::int64_t fromSql(const SqlValue& value);
    static std::string text(std::int64_t value) { return std::to_string(value); }
};

template <>
struct SqlTraits<bool> {
    static SqlValue toSql(bool value) { return std::int64_t{value ? 1 : 0}; }
    // A stored 0 is false, any other value true.
    static bool fromSql(const SqlValue& value)
    {
        return SqlTraits<std::int64_t>::fromSql(value) != 0;
    }
    static std::string text(bool value) { return value ? "true" : "false"; }
};

// A DateTime is stored as whole seconds since the epoch.
template <>
struct SqlTraits<DateTime> {
    // Whole seconds: the milliseconds divided by 1000, the remainder dropped.
    static SqlValue toSql(DateTime value)
    {
        return std::int64_t{value.time_since_epoch().count() / 1000};
    }
    // Only the years 0 to 9999, which the text form can write: a second count beyond them
    // would overflow the milliseconds (and the text's microseconds) of a DateTime.
    static DateTime fromSql(const SqlValue& value);
    static std::string text(DateTime value) { return formatDateTime(value); }
};

template <class T>
struct SqlTraits<std::optional<T>> {
    static SqlValue toSql(const std::optional<T>& value)
    {
        return value ? SqlTraits<T>::toSql(*value) : SqlValue(nullptr);
    }
    static std::optional<T> fromSql(const SqlValue& value)
    {
        if (isNull(value))
            return std::nullopt;
        return SqlTraits<T>::fromSql(value);
    }
    static std::string text(const std::optional<T>& value)
    {
        return value ? SqlTraits<T>::text(*value) : "null";
    }
};

template <class T>
SqlValue toSql(const T& value)
{
    return SqlTraits<T>::toSql(value);
}

} // namespace pos::app
