// A thin owner of one SQLite connection and its prepared statements, cached per connection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pos_app/data/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pos::app {

// A failed SQLite call: what() is SQLite's own message for it.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message);
    int code() const { return m_code; }

private:
    int m_code;
};

class StatementCache;

// One prepared statement. Values are only ever bound, never spliced into SQL text. A statement
// made by SqliteConnection::prepare goes back to its connection's cache when destroyed.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::weak_ptr<StatementCache> cache = {})
        : m_db(db), m_stmt(stmt), m_cache(std::move(cache))
    {
    }
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in SQLite.
    Statement& bindNull(int index);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bindValue(int index, const SqlValue& value);

    // Advances to the next row; false once the statement is done.
    bool step();
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    std::string text(int column) const;
    // INTEGER as a number, NULL as null, anything else in its text form.
    SqlValue value(int column) const;

private:
    void check(int rc) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    std::weak_ptr<StatementCache> m_cache; // gone once the connection is closed
};

// A raw SQLite (SQLCipher) connection, closed when destroyed. Used by one thread at a time: it is
// opened without SQLite's own lock, and its statement cache has none either.
class SqliteConnection {
public:
    // Opens (and creates when missing) the file read-write.
    static SqliteConnection open(const std::filesystem::path& file);

    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // Runs SQL that returns no rows we need (one or more statements).
    void exec(std::string_view sql);
    // The first statement of the SQL, prepared, or taken from the statements this connection
    // prepared before and that are no longer in use: preparing costs more than most of the
    // statements a write runs.
    Statement prepare(std::string_view sql);
    // The first column of the first row as text; none when there is no row or it is NULL.
    std::optional<std::string> firstText(std::string_view sql);
    std::int64_t firstInt64(std::string_view sql);

    // True when no transaction is open.
    bool inAutocommit() const;
    // Rolls back an open transaction, if any; a failure of the rollback itself is ignored so
    // the error that caused it is the one reported.
    void rollbackQuietly() noexcept;

    void close();
    sqlite3* handle() const { return m_db; }

private:
    explicit SqliteConnection(sqlite3* db);
    sqlite3* m_db;
    std::shared_ptr<StatementCache> m_cache;
};

} // namespace pos::app
