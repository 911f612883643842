// The statements of the query layer, built from the table declarations with every value bound.
#include "pos_app/data/query.h"

#include <nlohmann/json.hpp>
#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace pos::app {

namespace {

// SQLite numbers its parameters from 1, so args[0] goes to the first "?". Nothing but position
// ties a value to its placeholder: every builder here must append args in the order their "?"
// stand in the SQL text.
void bindAll(Statement& statement, const std::vector<SqlValue>& args, int first = 1)
{
    for (std::size_t i = 0; i < args.size(); ++i)
        statement.bindValue(first + static_cast<int>(i), args[i]);
}

// The column names are taken once, before the first step, and each row is given its own copy. A
// statement that yields no rows gives an empty vector.
std::vector<ResultRow> readAll(Statement& statement)
{
    std::vector<ResultRow> rows;
    std::vector<std::string> keys;
    for (int i = 0; i < statement.columnCount(); ++i)
        keys.push_back(statement.columnName(i));
    while (statement.step()) {
        std::vector<SqlValue> values;
        values.reserve(keys.size());
        for (int i = 0; i < statement.columnCount(); ++i)
            values.push_back(statement.value(i));
        rows.emplace_back(keys, std::move(values));
    }
    return rows;
}

// SQLite keeps this count per connection, for its latest INSERT, UPDATE or DELETE, so it must be
// read before another such statement runs there.
std::int64_t changes(SqliteConnection& connection)
{
    return sqlite3_changes64(connection.handle());
}

std::string columnList(const ColumnValues& values)
{
    std::string sql;
    for (const auto& [name, value] : values)
        sql += (sql.empty() ? "" : ", ") + quoteIdentifier(name);
    return sql;
}

std::string placeholders(std::size_t count)
{
    std::string sql;
    for (std::size_t i = 0; i < count; ++i)
        sql += i ? ", ?" : "?";
    return sql;
}

// "rowid" counts as a key even where the table does not declare it, so an upsert never assigns to
// it.
bool isKey(const TableInfo& table, const std::string& name)
{
    return name == "rowid" ||
        std::find(table.primaryKey.begin(), table.primaryKey.end(), name) != table.primaryKey.end();
}

// The DO UPDATE part of an upsert; its bound values are appended to args.
std::string conflictClause(const TableInfo& table, const ColumnValues& inserted,
                           const std::optional<ColumnValues>& onConflict,
                           std::vector<SqlValue>& args)
{
    std::string set;
    auto assign = [&](const std::string& name, std::string value) {
        set += (set.empty() ? "" : ", ") + quoteIdentifier(name) + " = " + value;
    };
    if (onConflict) {
        // These values land behind those of the insert, as this clause follows VALUES in the text:
        // two inserted columns use parameters 1 and 2, and the first assignment here uses 3.
        for (const auto& [name, value] : *onConflict) {
            if (isKey(table, name))
                continue;
            assign(name, "?");
            args.push_back(value);
        }
    } else {
        // "excluded" is SQLite's name for the row the insert tried to add, so its values are
        // reused without binding them again.
        for (const auto& [name, value] : inserted)
            if (!isKey(table, name))
                assign(name, "excluded." + quoteIdentifier(name));
    }
    std::string key;
    for (const auto& name : table.primaryKey)
        key += (key.empty() ? "" : ", ") + quoteIdentifier(name);
    // With key id and inserted id and name, the result is, quoting aside, ON CONFLICT (id) DO
    // UPDATE SET name = excluded.name. With id alone nothing is left to assign, and a SET without
    // assignments would be a syntax error, hence NOTHING.
    return " ON CONFLICT (" + key + ") DO " + (set.empty() ? "NOTHING" : "UPDATE SET " + set);
}

std::string whereClause(const std::optional<Expr>& where)
{
    return where ? " WHERE " + where->sql : "";
}

} // namespace

namespace detail {

// A null bound here makes the comparison null, which matches no row; isNull and isNotNull test for
// null.
Expr compare(std::string column, const char* op, SqlValue value)
{
    return Expr{std::move(column) + " " + op + " ?", {std::move(value)}};
}

// The parentheses keep each side whole: "a OR b" combined by AND with "c" stays (a OR b) AND (c),
// where bare text would bind b to c first. Left values precede right ones, like their
// placeholders.
Expr combine(const Expr& left, const char* op, const Expr& right)
{
    Expr expr{"(" + left.sql + ") " + op + " (" + right.sql + ")", left.args};
    expr.args.insert(expr.args.end(), right.args.begin(), right.args.end());
    return expr;
}

Expr inSet(std::string column, const std::vector<SqlValue>& values)
{
    // Nothing is in an empty set, so the condition is the constant false, and negating it matches
    // every row.
    if (values.empty())
        return Expr{"0", {}};
    nlohmann::json list = nlohmann::json::array();
    for (const SqlValue& value : values)
        std::visit([&list](const auto& held) { list.push_back(held); }, value);
    return Expr{std::move(column) + " IN (SELECT value FROM json_each(?))", {list.dump()}};
}

std::int64_t insertRow(SqliteConnection& connection, const TableInfo& table,
                       const ColumnValues& values, const std::optional<ColumnValues>* upsertValues)
{
    std::vector<SqlValue> args;
    for (const auto& [name, value] : values)
        args.push_back(value);
    std::string sql = "INSERT INTO " + quoteIdentifier(table.name);
    // SQLite does not accept empty column and value lists, so a row made only of defaults needs
    // its own form.
    sql += values.empty()
        ? " DEFAULT VALUES"
        : " (" + columnList(values) + ") VALUES (" + placeholders(values.size()) + ")";
    if (upsertValues)
        sql += conflictClause(table, values, *upsertValues, args);
    auto statement = connection.prepare(sql);
    bindAll(statement, args);
    statement.step();
    // This is the new row's rowid only if a row was inserted. A conflict that ends in an update or
    // in nothing leaves the connection's earlier value, and upsert ignores the result.
    return sqlite3_last_insert_rowid(connection.handle());
}

std::int64_t updateRows(SqliteConnection& connection, const TableInfo& table,
                        const ColumnValues& values, const std::optional<Expr>& where)
{
    // An UPDATE needs at least one assignment, so a companion with nothing present runs no
    // statement.
    if (values.empty())
        return 0;
    std::string set;
    std::vector<SqlValue> args;
    for (const auto& [name, value] : values) {
        set += (set.empty() ? "" : ", ") + quoteIdentifier(name) + " = ?";
        args.push_back(value);
    }
    // SET comes before WHERE in the text: with two columns set, the condition's first value is
    // parameter 3.
    if (where)
        args.insert(args.end(), where->args.begin(), where->args.end());
    auto statement = connection.prepare("UPDATE " + quoteIdentifier(table.name) + " SET " + set +
                                        whereClause(where));
    bindAll(statement, args);
    statement.step();
    return changes(connection);
}

std::int64_t deleteRows(SqliteConnection& connection, const TableInfo& table,
                        const std::optional<Expr>& where)
{
    // "WHERE 1" keeps SQLite from truncating the table in one step, which would bypass the
    // update hook and so the change notices.
    auto statement = connection.prepare("DELETE FROM " + quoteIdentifier(table.name) +
                                        (where ? whereClause(where) : " WHERE 1"));
    if (where)
        bindAll(statement, where->args);
    statement.step();
    return changes(connection);
}

} // namespace detail

void SelectSpec::addWhere(Expr condition)
{
    where = where ? *where && condition : std::move(condition);
}

// Values are collected in the order of the clauses: each join's ON, then WHERE, then LIMIT and
// OFFSET. Moving a clause means moving its values too.
std::vector<ResultRow> SelectSpec::run(SqliteConnection& connection) const
{
    std::string columns;
    std::string from;
    std::vector<SqlValue> args;
    for (const auto& source : sources) {
        for (const auto& column : source.table->columns) {
            // The column type does not matter here; the reference serves only to write the
            // column's SQL under this source's alias.
            const ColumnRef<std::string> ref{source.alias, &column};
            columns += (columns.empty() ? "" : ", ") + ref.sql();
            if (prefixedKeys)
                columns += " AS " + quoteIdentifier(columnKey(column, source.alias));
        }
        // The first source has no join kind, and from is still empty when it is reached.
        if (!from.empty())
            from += " " + source.joinKind + " ";
        from += quoteIdentifier(source.table->name);
        if (source.alias != source.table->name)
            from += " AS " + quoteIdentifier(source.alias);
        if (source.on) {
            from += " ON " + source.on->sql;
            args.insert(args.end(), source.on->args.begin(), source.on->args.end());
        }
    }
    std::string sql = "SELECT " + columns + " FROM " + from + whereClause(where);
    if (where)
        args.insert(args.end(), where->args.begin(), where->args.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        sql += (i ? ", " : " ORDER BY ") + order[i].sql;
    // The offset takes effect only together with a limit.
    if (limit) {
        sql += " LIMIT ? OFFSET ?";
        args.push_back(*limit);
        args.push_back(offset);
    }
    auto statement = connection.prepare(sql);
    bindAll(statement, args);
    return readAll(statement);
}

// An unmatched LEFT JOIN fills the table's columns with nulls, so one non-null key column proves a
// match. A table without a primary key always counts as unmatched.
bool JoinedRow::matched(const TableBase& table) const
{
    for (const Column* column : table.primaryKey())
        if (!isNull(m_row.value(columnKey(*column, table.aliasedName()))))
            return true;
    return false;
}

JoinedSelect& JoinedSelect::where(Expr condition)
{
    m_spec.addWhere(std::move(condition));
    return *this;
}

JoinedSelect& JoinedSelect::orderBy(OrderTerm term)
{
    // Terms add up over calls: a later one only orders rows that the earlier ones leave equal.
    m_spec.order.push_back(std::move(term));
    return *this;
}

JoinedSelect& JoinedSelect::limit(std::int64_t count, std::int64_t offset)
{
    m_spec.limit = count;
    m_spec.offset = offset;
    return *this;
}

std::vector<JoinedRow> JoinedSelect::get() const
{
    std::vector<JoinedRow> rows;
    for (auto& row : m_spec.run(m_connection))
        rows.emplace_back(std::move(row));
    return rows;
}

std::vector<ResultRow> customSelect(SqliteConnection& connection, SqlText sql,
                                    std::vector<SqlValue> args)
{
    auto statement = connection.prepare(sql.text());
    bindAll(statement, args);
    return readAll(statement);
}

std::int64_t customStatement(SqliteConnection& connection, SqlText sql, std::vector<SqlValue> args)
{
    auto statement = connection.prepare(sql.text());
    bindAll(statement, args);
    // Stepping to the end lets a statement that returns rows finish too; the rows are dropped.
    while (statement.step()) {}
    return changes(connection);
}

} // namespace pos::app
