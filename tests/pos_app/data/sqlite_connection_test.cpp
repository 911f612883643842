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

} // namespace
} // namespace pos::app
