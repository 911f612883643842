// A table's create and add-column SQL, and the check of a row's values against its declaration.
#include "pos_app/data/table_info.h"

#include <algorithm>

namespace pos::app {

namespace {

// Booleans and date-times share INTEGER with plain numbers, matching SqlTraits, which writes them
// as 0 or 1 and as whole seconds.
const char* sqlType(ColumnType type)
{
    return type == ColumnType::text ? "TEXT" : "INTEGER";
}

const SqlValue& nullValue()
{
    // Static, so that ResultRow::value can return a reference to it for a missing key.
    static const SqlValue null = nullptr;
    return null;
}

} // namespace

std::string quoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string Column::definition() const
{
    std::string sql = quoteIdentifier(sqlName) + " " + sqlType(type);
    sql += nullable ? " NULL" : " NOT NULL";
    // The default goes in as it stands, so a text default must bring its own quotes: 'pending'
    // gives DEFAULT 'pending'.
    if (defaultSql)
        sql += " DEFAULT " + *defaultSql;
    if (!constraint.empty())
        sql += " " + constraint;
    return sql;
}

// An unknown name is a programming error, hence logic_error. The reference points into columns and
// lasts only while that vector is unchanged.
const Column& TableInfo::column(std::string_view sqlName) const
{
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const Column& c) { return c.sqlName == sqlName; });
    if (found == columns.end())
        throw std::logic_error("no column " + std::string(sqlName) + " in " + name);
    return *found;
}

bool TableInfo::hasAutoIncrementKey() const
{
    return std::any_of(columns.begin(), columns.end(),
                       [](const Column& c) { return c.autoIncrement; });
}

std::string TableInfo::createStatement() const
{
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdentifier(name) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + columns[i].definition();
    // A table can have only one primary key. With an auto-increment column the clause is left out
    // here and has to come from that column's constraint text, since definition() writes nothing
    // for autoIncrement itself.
    if (!hasAutoIncrementKey()) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < primaryKey.size(); ++i)
            sql += (i ? ", " : "") + quoteIdentifier(primaryKey[i]);
        sql += ")";
    }
    return sql + ")";
}

// SQLite refuses to add a NOT NULL column without a non-null default, or one that is UNIQUE or a
// primary key, so only columns declared otherwise can be added this way.
std::string TableInfo::addColumnStatement(std::string_view sqlName) const
{
    return "ALTER TABLE " + quoteIdentifier(name) + " ADD COLUMN " + column(sqlName).definition();
}

namespace {

std::string describe(const std::string& table, const std::vector<InvalidField>& fields)
{
    std::string message = "Invalid data for " + table + ":";
    for (const auto& field : fields)
        message += " " + field.fieldName + " " + field.reason + ";";
    // Drops the last semicolon, leaving for example "Invalid data for shifts: recordId is
    // required". The list must not be empty, or the colon would go instead; validateIntegrity
    // throws only with at least one field.
    message.pop_back();
    return message;
}

} // namespace

// The base class is initialised before m_fields, so the message is built before the fields are
// moved away.
InvalidDataError::InvalidDataError(const std::string& table, std::vector<InvalidField> fields)
    : std::runtime_error(describe(table, fields)), m_fields(std::move(fields))
{
}

// Walks the declared columns, so a value under an undeclared name goes unnoticed here. A column
// missing from an update is accepted, while an explicit null is checked in both modes.
void validateIntegrity(const TableInfo& table, const ColumnValues& values, bool isInsert)
{
    std::vector<InvalidField> invalid;
    for (const Column& column : table.columns) {
        const auto given = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return v.first == column.sqlName; });
        if (given != values.end()) {
            if (isNull(given->second) && !column.nullable)
                invalid.push_back({column.fieldName, "cannot be null"});
        } else if (isInsert && column.required()) {
            invalid.push_back({column.fieldName, "is required"});
        }
    }
    if (!invalid.empty())
        throw InvalidDataError(table.name, std::move(invalid));
}

// A missing key and a stored NULL look the same here; has() tells them apart. With duplicate keys
// the first one wins.
const SqlValue& ResultRow::value(std::string_view key) const
{
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    return found == m_keys.end() ? nullValue() : m_values[found - m_keys.begin()];
}

bool ResultRow::has(std::string_view key) const
{
    return std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end();
}

std::string columnKey(const Column& column, std::string_view prefix)
{
    return prefix.empty() ? column.sqlName : std::string(prefix) + "." + column.sqlName;
}

void failNullColumn(const TableInfo& table, const Column& column)
{
    throw std::runtime_error("NULL read from the NOT NULL column " + table.name + "." +
                             column.sqlName);
}

} // namespace pos::app
