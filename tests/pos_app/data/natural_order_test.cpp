// The collation every connection has: names in the order a person counts them.
#include "pos_app/data/sqlite_connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace pos::app {
namespace {

// Plain byte order would put 'Design 10' and 'Design 11' before 'Design 2', and the Arabic-Indic
// digit three after them all. Here it has to count as 3.
TEST(NaturalOrderTest, EveryConnectionSortsByIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SqliteConnection c = SqliteConnection::open(dir.filePath(QStringLiteral("n.db")).toStdString());
    c.exec("CREATE TABLE t (name TEXT)");
    c.exec("INSERT INTO t VALUES ('Design 10'), ('Design 2'), (NULL), ('Design 1'), ('Design 11'), "
           "('Design ٣')");
    // The sort works on the stored column, so the NULL row leads, as NULLs do in SQLite, and only
    // shows as '-'.
    auto statement =
        c.prepare("SELECT coalesce(name, '-') FROM t ORDER BY name COLLATE natural_order");
    std::vector<std::string> names;
    while (statement.step())
        names.push_back(statement.text(0));
    EXPECT_EQ(names,
              (std::vector<std::string>{"-", "Design 1", "Design 2", "Design ٣", "Design 10",
                                        "Design 11"}));
}

} // namespace
} // namespace pos::app
