// Names in the order a person counts them, and the collation every connection has.
#include "pos_app/data/natural_order.h"
#include "pos_app/data/sqlite_connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace pos::app {
namespace {

TEST(NaturalOrderTest, NumbersInANameCompareByTheirValue)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Design 2", "Design 10", -1},
        {"Design 10", "Design 9", 1},
        {"Design 10", "Design 10", 0},
        {"Design", "Design 1", -1},
        {"01", "1", -1}, // even but for a leading zero: told apart by the bytes, never equal
        {"a01b", "a1a", 1},
        {"007", "8", -1},
        {"2 x 10", "2 x 9", 1},
        {"a2", "a10b", -1},
        {"99999999999999999999", "100000000000000000000", -1}, // past any integer type
        {"", "", 0},
        {"", "0", -1},
        {"Box", "box", -1}, // other characters by their bytes
        {"Ä 2", "Ä 10", -1},
        {"١٠", "٢", -1}, // digits of other scripts are other characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int order = naturalCompare(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        const int reverse = naturalCompare(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << "the same order read backwards";
    }
}

TEST(NaturalOrderTest, EveryConnectionSortsByIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SqliteConnection c = SqliteConnection::open(dir.filePath(QStringLiteral("n.db")).toStdString());
    c.exec("CREATE TABLE t (name TEXT)");
    c.exec("INSERT INTO t VALUES ('Design 10'), ('Design 2'), (NULL), ('Design 1'), ('Design 11')");
    auto statement =
        c.prepare("SELECT coalesce(name, '-') FROM t ORDER BY name COLLATE natural_order");
    std::vector<std::string> names;
    while (statement.step())
        names.push_back(statement.text(0));
    EXPECT_EQ(names,
              (std::vector<std::string>{"-", "Design 1", "Design 2", "Design 10", "Design 11"}));
}

} // namespace
} // namespace pos::app
