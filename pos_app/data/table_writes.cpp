// The count of rows written per table, kept on the connection it counts for.
#include "pos_app/data/table_writes.h"

#include "pos_app/data/sqlite_connection.h"

#include <sqlcipher/sqlite3.h>

namespace pos::app {

namespace {

// countFor and of must use the same name, as SQLite finds the pointer by it.
constexpr const char* keptAs = "pos.tableWrites";

} // namespace

std::uint64_t TableWrites::to(const std::vector<std::string_view>& tables) const
{
    std::uint64_t rows = 0;
    // A table with no writes yet has no entry and adds nothing; a table listed twice is added
    // twice.
    for (const std::string_view table : tables)
        if (const auto found = m_rows.find(table); found != m_rows.end())
            rows += found->second;
    return rows;
}

void TableWrites::countFor(SqliteConnection& connection)
{
    // The null destructor means SQLite only keeps the pointer and never frees the count.
    if (sqlite3_set_clientdata(connection.handle(), keptAs, this, nullptr) != SQLITE_OK)
        throw SqliteError(SQLITE_NOMEM, "Could not count the connection's writes.");
}

const TableWrites* TableWrites::of(SqliteConnection& connection)
{
    return static_cast<const TableWrites*>(sqlite3_get_clientdata(connection.handle(), keptAs));
}

} // namespace pos::app
