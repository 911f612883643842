// The connection's stamp and the data kept on it.
#include "pos_app/pos/catalog_kept_answers.h"

#include "pos_app/data/sqlite_connection.h"
#include "pos_app/data/table_writes.h"

#include <sqlcipher/sqlite3.h>

namespace pos::app {

ConnectionStamp stampOf(SqliteConnection& connection, const std::vector<std::string_view>& tables)
{
    // The connection's own changes count the rows of every statement and trigger, rolled back or
    // not; data_version moves with every commit of another connection, of any process.
    const TableWrites* writes = TableWrites::of(connection);
    return {connection.firstInt64("PRAGMA data_version"),
            writes ? static_cast<std::int64_t>(writes->to(tables))
                   : sqlite3_total_changes64(connection.handle())};
}

void* keptOn(SqliteConnection& connection, const char* name)
{
    return sqlite3_get_clientdata(connection.handle(), name);
}

void keepOn(SqliteConnection& connection, const char* name, void* kept, void (*destroy)(void*))
{
    // On failure SQLite has destroyed what was to be kept.
    if (sqlite3_set_clientdata(connection.handle(), name, kept, destroy) != SQLITE_OK)
        throw SqliteError(SQLITE_NOMEM, "Could not keep data on the connection.");
}

} // namespace pos::app
