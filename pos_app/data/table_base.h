// The shared part of the generated table classes: their declaration, aliases and column refs.
#pragma once

#include "pos_app/data/table_info.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppDatabase;

// A column of one table instance (the table itself or an alias of it), for building queries.
// T is the column's value type without the nullability.
template <class T>
struct ColumnRef {
    std::string tableName; // the aliased name
    const Column* column;

    std::string sql() const
    {
        return quoteIdentifier(tableName) + "." + quoteIdentifier(column->sqlName);
    }
};

// What every generated table class shares: its declaration, its database and its alias.
class TableBase {
public:
    TableBase(const TableInfo& info, AppDatabase* database, std::optional<std::string> alias)
        : m_info(&info), m_database(database), m_alias(std::move(alias))
    {
    }

    const TableInfo& info() const { return *m_info; }
    const std::vector<Column>& columns() const { return m_info->columns; }
    std::vector<const Column*> primaryKey() const;
    const std::string& actualTableName() const { return m_info->name; }
    const std::string& aliasedName() const { return m_alias ? *m_alias : m_info->name; }
    AppDatabase* database() const { return m_database; }
    // SQLite's implicit row id (every table of the schema has one), as the catalogue
    // search uses it.
    ColumnRef<std::int64_t> rowid() const;

protected:
    template <class T>
    ColumnRef<T> ref(std::size_t index) const
    {
        return ColumnRef<T>{aliasedName(), &m_info->columns[index]};
    }

private:
    const TableInfo* m_info;
    AppDatabase* m_database;
    std::optional<std::string> m_alias;
};

// The row classes' hash: all fields combined in column order.
template <class T>
std::size_t fieldHash(const T& value)
{
    return std::hash<T>{}(value);
}
inline std::size_t fieldHash(DateTime value)
{
    return std::hash<std::int64_t>{}(value.time_since_epoch().count());
}
template <class T>
std::size_t fieldHash(const std::optional<T>& value)
{
    return value ? fieldHash(*value) : 0x9e3779b9u;
}
template <class T>
void hashCombine(std::size_t& seed, const T& value)
{
    seed ^= fieldHash(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// "name: value" for a row's toString.
template <class T>
std::string fieldText(const char* name, const T& value)
{
    return std::string(name) + ": " + SqlTraits<T>::text(value);
}

} // namespace pos::app
