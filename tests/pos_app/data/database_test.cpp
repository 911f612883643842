#include "pos_app/data/database.h"
#include "tests/pos_app/data/test_database.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace pos::app {
namespace {

using namespace testing;

TEST(AppDatabase, OpensOnFirstJob)
{
    DatabaseFolder folder;
    auto db = folder.open();
    EXPECT_FALSE(std::filesystem::exists(folder.file()));
    const auto one = await(db->run([](SqliteConnection& c) { return c.firstInt64("SELECT 1"); }));
    EXPECT_EQ(one, 1);
    EXPECT_EQ(await(db->run([](SqliteConnection& c) { return c.firstInt64("PRAGMA user_version"); })), 5);
    await(db->close());
}

} // namespace
} // namespace pos::app
