// The thin query layer over the table classes. Every statement is prepared with its values
// bound; SQL text comes only from the table declarations and from literals in our code.
// All functions run synchronously on the connection they are given (inside a closure passed
// to AppDatabase::run or ::transaction).
#pragma once

#include "pos_app/data/sqlite_connection.h"
#include "pos_app/data/table_base.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

// SQL text that is a constant of the program: it can only be made from a string literal.
class SqlText {
public:
    template <std::size_t N>
    consteval SqlText(const char (&text)[N]) : m_text(text, N - 1)
    {
    }
    std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};

// A condition or value expression: SQL from column references and literals, plus the values
// bound to its placeholders in order.
struct Expr {
    std::string sql;
    std::vector<SqlValue> args;
};

// Custom SQL inside a query, as in customExpr("catalog_search MATCH ?", {text}).
inline Expr customExpr(SqlText sql, std::vector<SqlValue> args = {})
{
    return Expr{std::string(sql.text()), std::move(args)};
}

namespace detail {
Expr compare(std::string column, const char* op, SqlValue value);
Expr combine(const Expr& left, const char* op, const Expr& right);
// "column IN (SELECT value FROM json_each(?))" with the values as one JSON list.
Expr inSet(std::string column, const std::vector<SqlValue>& values);
} // namespace detail

template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator==(const ColumnRef<T>& column,
                                                              const U& value)
{
    return detail::compare(column.sql(), "=", toSql(T(value)));
}
template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator!=(const ColumnRef<T>& column,
                                                              const U& value)
{
    return detail::compare(column.sql(), "<>", toSql(T(value)));
}
template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator<(const ColumnRef<T>& column,
                                                             const U& value)
{
    return detail::compare(column.sql(), "<", toSql(T(value)));
}
template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator<=(const ColumnRef<T>& column,
                                                              const U& value)
{
    return detail::compare(column.sql(), "<=", toSql(T(value)));
}
template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator>(const ColumnRef<T>& column,
                                                             const U& value)
{
    return detail::compare(column.sql(), ">", toSql(T(value)));
}
template <class T, class U>
requires std::constructible_from<T, const U&> Expr operator>=(const ColumnRef<T>& column,
                                                              const U& value)
{
    return detail::compare(column.sql(), ">=", toSql(T(value)));
}
// Column to column, as in a join's ON.
template <class T>
Expr operator==(const ColumnRef<T>& left, const ColumnRef<T>& right)
{
    return Expr{left.sql() + " = " + right.sql(), {}};
}
template <class T>
Expr isNull(const ColumnRef<T>& column)
{
    return Expr{column.sql() + " IS NULL", {}};
}
template <class T>
Expr isNotNull(const ColumnRef<T>& column)
{
    return Expr{column.sql() + " IS NOT NULL", {}};
}
// One bound value for the whole set, however large: SQLite allows at most 32,766 variables
// in a statement, and a pull may name more returns or held sales than that.
template <class T>
Expr isIn(const ColumnRef<T>& column, const std::vector<T>& values)
{
    std::vector<SqlValue> set;
    set.reserve(values.size());
    for (const T& value : values)
        set.push_back(toSql(value));
    return detail::inSet(column.sql(), set);
}
inline Expr like(const ColumnRef<std::string>& column, std::string pattern)
{
    return detail::compare(column.sql(), "LIKE", std::move(pattern));
}
inline Expr operator&&(const Expr& left, const Expr& right)
{
    return detail::combine(left, "AND", right);
}
inline Expr operator||(const Expr& left, const Expr& right)
{
    return detail::combine(left, "OR", right);
}
inline Expr operator!(const Expr& expr)
{
    return Expr{"NOT (" + expr.sql + ")", expr.args};
}

// An ORDER BY term; a column converts to its ascending order.
struct OrderTerm {
    std::string sql;
    template <class T>
    OrderTerm(const ColumnRef<T>& column) : sql(column.sql())
    {
    }
    explicit OrderTerm(std::string text) : sql(std::move(text)) {}
};
template <class T>
OrderTerm asc(const ColumnRef<T>& column)
{
    return OrderTerm(column.sql() + " ASC");
}
template <class T>
OrderTerm desc(const ColumnRef<T>& column)
{
    return OrderTerm(column.sql() + " DESC");
}

// The untyped parts of a SELECT; the typed builders below wrap it.
struct SelectSpec {
    struct Source {
        const TableInfo* table;
        std::string alias;    // the aliased name
        std::string joinKind; // empty for the first table, else "JOIN" / "LEFT JOIN"
        std::optional<Expr> on;
    };
    std::vector<Source> sources;
    std::optional<Expr> where;
    std::vector<OrderTerm> order;
    std::optional<std::int64_t> limit;
    std::int64_t offset = 0;
    // With one table the result keys are the SQL names; with joins, "alias.sql_name".
    bool prefixedKeys = false;

    void addWhere(Expr condition);
    std::vector<ResultRow> run(SqliteConnection& connection) const;
};

// A joined result row; each table's row is read by its aliased name.
class JoinedRow {
public:
    explicit JoinedRow(ResultRow row) : m_row(std::move(row)) {}
    const ResultRow& raw() const { return m_row; }

    template <class Table>
    typename Table::Row read(const Table& table) const
    {
        return table.map(m_row, table.aliasedName());
    }
    // For the table of a LEFT JOIN: none when no row matched.
    template <class Table>
    std::optional<typename Table::Row> readOrNull(const Table& table) const
    {
        if (!matched(table))
            return std::nullopt;
        return read(table);
    }

private:
    bool matched(const TableBase& table) const;
    ResultRow m_row;
};

class JoinedSelect {
public:
    explicit JoinedSelect(SqliteConnection& connection, SelectSpec spec)
        : m_connection(connection), m_spec(std::move(spec))
    {
    }

    template <class Table>
    JoinedSelect& join(const Table& table, Expr on)
    {
        m_spec.sources.push_back({&table.info(), table.aliasedName(), "JOIN", std::move(on)});
        return *this;
    }
    template <class Table>
    JoinedSelect& leftJoin(const Table& table, Expr on)
    {
        m_spec.sources.push_back({&table.info(), table.aliasedName(), "LEFT JOIN", std::move(on)});
        return *this;
    }
    JoinedSelect& where(Expr condition);
    JoinedSelect& orderBy(OrderTerm term);
    JoinedSelect& limit(std::int64_t count, std::int64_t offset = 0);
    std::vector<JoinedRow> get() const;

private:
    SqliteConnection& m_connection;
    SelectSpec m_spec;
};

template <class Table>
class Select {
public:
    using Row = typename Table::Row;

    Select(SqliteConnection& connection, const Table& table)
        : m_connection(connection), m_table(table)
    {
        m_spec.sources.push_back({&table.info(), table.aliasedName(), {}, std::nullopt});
    }

    Select& where(Expr condition)
    {
        m_spec.addWhere(std::move(condition));
        return *this;
    }
    Select& orderBy(OrderTerm term)
    {
        m_spec.order.push_back(std::move(term));
        return *this;
    }
    Select& limit(std::int64_t count, std::int64_t offset = 0)
    {
        m_spec.limit = count;
        m_spec.offset = offset;
        return *this;
    }

    template <class Other>
    JoinedSelect join(const Other& other, Expr on) const
    {
        return joined().join(other, std::move(on));
    }
    template <class Other>
    JoinedSelect leftJoin(const Other& other, Expr on) const
    {
        return joined().leftJoin(other, std::move(on));
    }

    std::vector<Row> get() const
    {
        std::vector<Row> rows;
        for (const auto& row : m_spec.run(m_connection))
            rows.push_back(m_table.map(row));
        return rows;
    }
    // The one matching row or none; more than one is an error.
    std::optional<Row> getSingleOrNull() const
    {
        auto rows = get();
        if (rows.size() > 1)
            throw std::runtime_error("Expected at most one row of " + m_table.actualTableName() +
                                     ", got " + std::to_string(rows.size()) + ".");
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }
    Row getSingle() const
    {
        auto row = getSingleOrNull();
        if (!row)
            throw std::runtime_error("Expected one row of " + m_table.actualTableName() +
                                     ", got none.");
        return std::move(*row);
    }

private:
    JoinedSelect joined() const
    {
        SelectSpec spec = m_spec;
        spec.prefixedKeys = true;
        return JoinedSelect(m_connection, std::move(spec));
    }

    SqliteConnection& m_connection;
    Table m_table;
    SelectSpec m_spec;
};

template <class Table>
Select<Table> select(SqliteConnection& connection, const Table& table)
{
    return Select<Table>(connection, table);
}

namespace detail {
// upsertValues: null for a plain insert; else points to the DO UPDATE values (none: the
// inserted non-key values).
std::int64_t insertRow(SqliteConnection& connection, const TableInfo& table,
                       const ColumnValues& values, const std::optional<ColumnValues>* upsertValues);
std::int64_t updateRows(SqliteConnection& connection, const TableInfo& table,
                        const ColumnValues& values, const std::optional<Expr>& where);
std::int64_t deleteRows(SqliteConnection& connection, const TableInfo& table,
                        const std::optional<Expr>& where);
} // namespace detail

// Validates the companion as an insert and inserts it; gives the new row's rowid.
template <class Table>
std::int64_t insert(SqliteConnection& connection, const Table& table,
                    const typename Table::Companion& values)
{
    table.validateIntegrity(values, true);
    return detail::insertRow(connection, table.info(), values.toColumns(), nullptr);
}

// Insert, or on a conflict of the primary key update that row: with the companion's own
// non-key values, or with onConflict's values when given (to keep columns such as a
// counter that the stored row already has).
template <class Table>
void upsert(SqliteConnection& connection, const Table& table,
            const typename Table::Companion& values,
            const std::optional<typename Table::Companion>& onConflict = std::nullopt)
{
    table.validateIntegrity(values, true);
    std::optional<ColumnValues> update;
    if (onConflict) {
        table.validateIntegrity(*onConflict, false);
        update = onConflict->toColumns();
    }
    detail::insertRow(connection, table.info(), values.toColumns(), &update);
}

// What UPDATE and DELETE share: the table and the conditions, ANDed together.
template <class Table, class Derived>
class Filtered {
public:
    Filtered(SqliteConnection& connection, const Table& table)
        : m_connection(connection), m_table(table)
    {
    }
    Derived& where(Expr condition)
    {
        m_where = m_where ? *m_where && condition : std::move(condition);
        return static_cast<Derived&>(*this);
    }

protected:
    SqliteConnection& m_connection;
    Table m_table;
    std::optional<Expr> m_where;
};

template <class Table>
class Update : public Filtered<Table, Update<Table>> {
public:
    using Filtered<Table, Update<Table>>::Filtered;
    // Writes the companion's present values to every matching row; gives the number changed.
    std::int64_t write(const typename Table::Companion& values) const
    {
        this->m_table.validateIntegrity(values, false);
        return detail::updateRows(this->m_connection, this->m_table.info(), values.toColumns(),
                                  this->m_where);
    }
};

template <class Table>
Update<Table> update(SqliteConnection& connection, const Table& table)
{
    return Update<Table>(connection, table);
}

template <class Table>
class Delete : public Filtered<Table, Delete<Table>> {
public:
    using Filtered<Table, Delete<Table>>::Filtered;
    // Deletes every matching row (every row without a where); gives the number deleted.
    std::int64_t go() const
    {
        return detail::deleteRows(this->m_connection, this->m_table.info(), this->m_where);
    }
};

template <class Table>
Delete<Table> deleteFrom(SqliteConnection& connection, const Table& table)
{
    return Delete<Table>(connection, table);
}

// Custom SQL with bound values; rows keyed by the statement's column names.
std::vector<ResultRow> customSelect(SqliteConnection& connection, SqlText sql,
                                    std::vector<SqlValue> args = {});
// Gives the number of rows changed.
std::int64_t customStatement(SqliteConnection& connection, SqlText sql,
                             std::vector<SqlValue> args = {});

} // namespace pos::app
