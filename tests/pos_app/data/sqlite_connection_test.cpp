#include "pos_app/data/sqlite_connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace pos::app {
namespace {

TEST(SqliteConnection, BindsValuesAndReadsThemBack)
{
    QTemporaryDir dir;
    auto connection = SqliteConnection::open(dir.filePath("t.db").toStdString());
    connection.exec("CREATE TABLE t (a INTEGER, b TEXT)");
    connection.prepare("INSERT INTO t VALUES (?, ?)")
        .bind(1, std::int64_t{7})
        .bind(2, "x'; --")
        .step();
    auto select = connection.prepare("SELECT a, b FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.int64(0), 7);
    EXPECT_EQ(select.text(1), "x'; --");
    EXPECT_FALSE(select.step());
}

TEST(SqliteConnection, ReportsSqliteMessage)
{
    QTemporaryDir dir;
    auto connection = SqliteConnection::open(dir.filePath("t.db").toStdString());
    try {
        connection.exec("SELECT * FROM missing");
        FAIL();
    } catch (const SqliteError& error) {
        EXPECT_STREQ(error.what(), "no such table: missing");
    }
}

// Statements are reused once given back; reuse must never carry a bound value, a half-read
// result or a stale table layout into the next use.
TEST(SqliteConnection, ReusedStatementStartsAfresh)
{
    QTemporaryDir dir;
    auto connection = SqliteConnection::open(dir.filePath("t.db").toStdString());
    connection.exec("CREATE TABLE t (a INTEGER, b TEXT); INSERT INTO t VALUES (1, 'x'), (2, 'y')");
    const char* sql = "SELECT a FROM t WHERE b = ? OR ? IS NULL ORDER BY a";
    {
        auto first = connection.prepare(sql);
        first.bind(1, "y").bind(2, "set");
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.int64(0), 2);
        // The same SQL while the first is in use, half read.
        auto second = connection.prepare(sql);
        ASSERT_TRUE(second.step()); // nothing bound: every row
        EXPECT_EQ(second.int64(0), 1);
    }
    auto again = connection.prepare(sql);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.int64(0), 1);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.int64(0), 2);

    EXPECT_EQ(connection.firstText("SELECT * FROM t"), "1"); // kept with two columns
    connection.exec("ALTER TABLE t ADD COLUMN c TEXT DEFAULT 'z'");
    auto wide = connection.prepare("SELECT * FROM t");
    ASSERT_TRUE(wide.step());
    EXPECT_EQ(wide.columnCount(), 3);
    EXPECT_EQ(wide.text(2), "z");
}

TEST(SqliteConnection, StatementMayOutliveItsConnectionsClose)
{
    QTemporaryDir dir;
    auto connection = SqliteConnection::open(dir.filePath("t.db").toStdString());
    connection.exec("CREATE TABLE t (a INTEGER)");
    connection.firstInt64("SELECT count(*) FROM t"); // leaves an idle statement behind
    auto open = connection.prepare("SELECT count(*) FROM t");
    connection.close();
    EXPECT_TRUE(open.step());
}

} // namespace
} // namespace pos::app
