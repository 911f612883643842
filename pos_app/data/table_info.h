// Table and column declarations as the generated code states them, and the SQL made from them.
#pragma once

#include "pos_app/data/sql_value.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pos::app {

enum class ColumnType { text, integer, boolean, dateTime };

// One column as its table declares it.
struct Column {
    std::string sqlName;   // record_id
    std::string fieldName; // recordId: row field, companion field, toJson key, validation name
    ColumnType type;
    bool nullable;
    std::optional<std::string> defaultSql; // an SQL constant: 'pending', 0
    std::string constraint;                // UNIQUE, REFERENCES shifts (id), a CHECK, or empty
    bool autoIncrement = false;

    // Must be given on insert: NOT NULL, no default, not filled by SQLite.
    bool required() const { return !nullable && !defaultSql && !autoIncrement; }
    std::string definition() const; // "record_id" TEXT NOT NULL UNIQUE
};

// What the generated table classes know about their table.
struct TableInfo {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::string> primaryKey; // SQL names, in key order

    const Column& column(std::string_view sqlName) const;
    bool hasAutoIncrementKey() const;
    std::string createStatement() const; // CREATE TABLE IF NOT EXISTS ...
    std::string addColumnStatement(std::string_view sqlName) const;
};

// "double quotes" around an identifier, inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

// A companion's present values: SQL name and value, in column order.
using ColumnValues = std::vector<std::pair<std::string, SqlValue>>;

struct InvalidField {
    std::string fieldName;
    std::string reason;
    bool operator==(const InvalidField&) const = default;
};

// A companion refused before any SQL ran.
class InvalidDataError : public std::runtime_error {
public:
    InvalidDataError(const std::string& table, std::vector<InvalidField> fields);
    const std::vector<InvalidField>& fields() const { return m_fields; }

private:
    std::vector<InvalidField> m_fields;
};

// Throws InvalidDataError naming every field that is null though NOT NULL, or (on insert)
// required and missing.
void validateIntegrity(const TableInfo& table, const ColumnValues& values, bool isInsert);

// One result row: column keys (as the statement named them) and their values.
class ResultRow {
public:
    ResultRow(std::vector<std::string> keys, std::vector<SqlValue> values)
        : m_keys(std::move(keys)), m_values(std::move(values))
    {
    }

    const std::vector<std::string>& keys() const { return m_keys; }
    const std::vector<SqlValue>& values() const { return m_values; }
    // The value under the key; null when there is no such key.
    const SqlValue& value(std::string_view key) const;
    bool has(std::string_view key) const;

    template <class T>
    T read(std::string_view key) const
    {
        return SqlTraits<T>::fromSql(value(key));
    }

private:
    std::vector<std::string> m_keys;
    std::vector<SqlValue> m_values;
};

// Reads one column of a row for the row mapping: key = prefix "." sqlName when prefixed.
// A NULL or missing value of a NOT NULL column throws.
template <class T>
T readColumn(const ResultRow& row, const TableInfo& table, const Column& column,
             std::string_view prefix);

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

std::string columnKey(const Column& column, std::string_view prefix);
[[noreturn]] void failNullColumn(const TableInfo& table, const Column& column);

template <class T>
T readColumn(const ResultRow& row, const TableInfo& table, const Column& column,
             std::string_view prefix)
{
    const SqlValue& value = row.value(columnKey(column, prefix));
    if constexpr (!isOptional<T>) {
        if (isNull(value))
            failNullColumn(table, column);
    }
    return SqlTraits<T>::fromSql(value);
}

} // namespace pos::app
