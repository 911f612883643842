// The rows a connection has written to each table, for readers that keep what they worked out
// from a few tables only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class SqliteConnection;

// Counted by the database's update hook for each row inserted, updated or deleted through its
// connection, by a statement or a trigger, committed or rolled back (a count never goes down),
// under the table's reader name (a search index's storage counts as the index). The data layer
// never lets SQLite empty a table in one step, which the hook would not see.
class TableWrites {
public:
    void count(const std::string& table) { ++m_rows[table]; }
    // The rows written to any of the tables: while it stays the same, none of them changed
    // through this connection.
    std::uint64_t to(const std::vector<std::string_view>& tables) const;

    // Makes this the connection's count; it must outlive the connection.
    void countFor(SqliteConnection& connection);
    // The connection's count; none when its writes are not counted by table.
    static const TableWrites* of(SqliteConnection& connection);

private:
    std::map<std::string, std::uint64_t, std::less<>> m_rows;
};

} // namespace pos::app
