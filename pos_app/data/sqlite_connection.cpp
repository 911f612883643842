// The connection's statements: prepared, bound, stepped and returned to a bounded cache for reuse.
#include "pos_app/data/sqlite_connection.h"

#include "pos_app/data/natural_order.h"

#include <sqlcipher/sqlite3.h>

#include <map>
#include <string>
#include <utility>

namespace pos::app {

// Prepared statements not in use, by their SQL text, reset and with no values bound. Bounded,
// because some queries (lists of placeholders) come in many shapes.
class StatementCache {
public:
    // Counts distinct SQL texts, since the map keeps at most one idle statement for each.
    static constexpr std::size_t capacity = 128;

    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    ~StatementCache()
    {
        for (auto& [sql, stmt] : m_idle)
            sqlite3_finalize(stmt);
    }

    // Removes the statement from the map before handing it over, so two live Statement objects
    // with the same SQL never share one handle; the second caller finds nothing and prepares its
    // own.
    sqlite3_stmt* take(std::string_view sql)
    {
        const auto found = m_idle.find(sql);
        if (found == m_idle.end())
            return nullptr;
        sqlite3_stmt* stmt = found->second;
        m_idle.erase(found);
        return stmt;
    }

    void giveBack(sqlite3_stmt* stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // The size test comes first, so a full cache inserts nothing. When two statements with the
        // same SQL were in use together, the first one back is kept, the emplace of the second
        // fails, and the second is finalized.
        if (m_idle.size() >= capacity || !m_idle.emplace(sqlite3_sql(stmt), stmt).second)
            sqlite3_finalize(stmt);
    }

private:
    std::map<std::string, sqlite3_stmt*, std::less<>> m_idle;
};

SqliteError::SqliteError(int code, const std::string& message)
    : std::runtime_error(message), m_code(code)
{
}

namespace {

[[noreturn]] void fail(sqlite3* db, int rc)
{
    // sqlite3_errmsg describes the latest call on the connection, so this must run before any
    // other call on db. Without a connection only the general text for the code is available.
    throw SqliteError(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

} // namespace

// The source is left with a null handle, which makes its destructor return early; otherwise the
// same handle would be given back twice.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_cache(std::move(other.m_cache))
{
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    // Locking the weak pointer keeps the cache alive during giveBack. Once the connection has
    // closed, the lock yields nothing and the statement finalizes its own handle.
    if (const auto cache = m_cache.lock())
        cache->giveBack(m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

// Fits only calls whose sole success code is SQLITE_OK. step() sorts its codes itself, because
// SQLITE_ROW and SQLITE_DONE are successes too.
void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(m_db, rc);
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view may point into a
    // temporary that is gone before step() runs.
    check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindValue(int index, const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return bind(index, *number);
    if (const auto* text = std::get_if<std::string>(&value))
        return bind(index, std::string_view(*text));
    return bindNull(index);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, rc);
}

// sqlite3_reset repeats the error of the last step, which step() has already thrown, so its result
// is ignored. It keeps bound values, hence the separate clearing; a parameter not bound again then
// reads as NULL.
void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

std::string Statement::columnName(int column) const
{
    return sqlite3_column_name(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// A NULL column reads as 0; call isNull() first where the difference matters.
std::int64_t Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const
{
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count. Passing the length keeps embedded zero bytes. NULL yields a null pointer and so
    // an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(m_stmt, column)) : std::string();
}

SqlValue Statement::value(int column) const
{
    // The type is asked before the value is read, since a conversion by a column read can leave
    // the reported type undefined.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return nullptr;
    case SQLITE_INTEGER:
        return int64(column);
    default:
        return text(column);
    }
}

SqliteConnection SqliteConnection::open(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    // Without the connection's own lock, which SQLite takes on every call (each column read of
    // each row): a connection is used by one thread at a time anyway, since its statement cache
    // is not locked either. The database's connection lives on its worker, migrations and all;
    // every other connection is a local of the thread that opened it.
    const int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that has to be closed. The message belongs to
        // that handle, so it is copied first.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw SqliteError(rc, message);
    }
    // From here on SqliteError::code() carries the detailed code, for example 2067 for a broken
    // UNIQUE constraint instead of the general 19. Compare with the extended constants, or mask
    // with 0xff.
    sqlite3_extended_result_codes(db, 1);
    addNaturalCollation(db);
    return SqliteConnection(db);
}

SqliteConnection::SqliteConnection(sqlite3* db)
    : m_db(db), m_cache(std::make_shared<StatementCache>())
{
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_cache(std::move(other.m_cache))
{
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    // Without this test, assigning a connection to itself would close it.
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

SqliteConnection::~SqliteConnection()
{
    close();
}

bool SqliteConnection::inAutocommit() const
{
    return sqlite3_get_autocommit(m_db) != 0;
}

void SqliteConnection::rollbackQuietly() noexcept
{
    // SQLite may already have rolled back by itself after some errors, so its own state is asked;
    // a ROLLBACK without an open transaction would only fail.
    if (m_db && !inAutocommit())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::close()
{
    // The idle statements go first; one still in use is finalized by its own destructor.
    m_cache.reset();
    // sqlite3_close_v2 accepts null, so closing twice or destroying a moved-from connection does
    // nothing. With statements still in use, it defers the real close until the last of them is
    // finalized.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
}

void SqliteConnection::exec(std::string_view sql)
{
    // sqlite3_exec needs zero-terminated text, which a string_view does not promise.
    const std::string text(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite allocated the message, so it is copied and freed before the throw.
        const std::string error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError(rc, error);
    }
}

Statement SqliteConnection::prepare(std::string_view sql)
{
    // The cache pointer is null after close() or a move.
    if (m_cache) {
        if (sqlite3_stmt* idle = m_cache->take(sql))
            return Statement(m_db, idle, m_cache);
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(m_db, rc);
    return Statement(m_db, stmt, m_cache);
}

std::optional<std::string> SqliteConnection::firstText(std::string_view sql)
{
    // The destructor returns the statement to the cache, which also resets it. That ends the read
    // even though rows after the first are never fetched.
    Statement statement = prepare(sql);
    if (!statement.step() || statement.isNull(0))
        return std::nullopt;
    return statement.text(0);
}

// Gives 0 both when there is no row and when the first column is NULL.
std::int64_t SqliteConnection::firstInt64(std::string_view sql)
{
    Statement statement = prepare(sql);
    return statement.step() ? statement.int64(0) : 0;
}

} // namespace pos::app
