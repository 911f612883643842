// Binding a prepared statement's parameters straight from typed values, for the writes that run
// often enough that building their SQL text and a row of SqlValues each time shows.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/data/sqlite_connection.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

namespace detail {

inline void bindOne(Statement& statement, int index, std::string_view text)
{
    statement.bind(index, text);
}
inline void bindOne(Statement& statement, int index, const char* text)
{
    statement.bind(index, std::string_view(text));
}
// Whole numbers, booleans as 0 or 1.
template <std::integral T>
void bindOne(Statement& statement, int index, T number)
{
    statement.bind(index, static_cast<std::int64_t>(number));
}
// As the column stores it: whole seconds.
inline void bindOne(Statement& statement, int index, DateTime time)
{
    statement.bindValue(index, toSql(time));
}
inline void bindOne(Statement& statement, int index, std::nullptr_t)
{
    statement.bindNull(index);
}
template <class T>
void bindOne(Statement& statement, int index, const std::optional<T>& value)
{
    if (value)
        bindOne(statement, index, *value);
    else
        statement.bindNull(index);
}

} // namespace detail

// Binds the values to parameters 1, 2, ... in order.
template <class... Values>
Statement& bindInOrder(Statement& statement, const Values&... values)
{
    int index = 0;
    (detail::bindOne(statement, ++index, values), ...);
    return statement;
}

// Runs a statement that returns no rows with the values, then readies it for the next ones.
template <class... Values>
void runWith(Statement& statement, const Values&... values)
{
    bindInOrder(statement, values...).step();
    statement.reset();
}

} // namespace pos::app
