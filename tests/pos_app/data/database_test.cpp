#include "pos_app/data/database.h"
#include "tests/pos_app/data/test_database.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace pos::app {
namespace {

using testing::DatabaseFolder;

TEST(AppDatabase, OpensOnFirstJob)
{
    DatabaseFolder folder;
    auto db = folder.open();
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
    const auto one = QCoro::waitFor(db->run([](SqliteConnection& c) { return c.firstInt64("SELECT 1"); }));
    EXPECT_EQ(one, 1);
    EXPECT_EQ(QCoro::waitFor(db->run([](SqliteConnection& c) { return c.firstInt64("PRAGMA user_version"); })), 5);
    QCoro::waitFor(db->close());
}

} // namespace
} // namespace pos::app
