#include "pos_app/data/database_key_store.h"
#include "pos_app/data/memory_key_store.h"
#include "tests/pos_app/data/test_database.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace pos::app {
namespace {

// What the Secret Service itself holds for the entry, asked outside the app's own code.
QString secretServiceLookup()
{
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "user", SecureDatabaseKeyStore::keyName});
    lookup.waitForFinished();
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

// Runs against the Secret Service of the test session (scripts/test-session).
TEST(SecureDatabaseKeyStore, StoresReplacesAndReadsTheKeyInTheSecretService)
{
    SecureDatabaseKeyStore store;
    testing::await(store.remove());
    EXPECT_EQ(testing::await(store.read()), std::nullopt);

    testing::await(store.write("first"));
    testing::await(store.write("second"));

    EXPECT_EQ(testing::await(store.read()), "second");
    EXPECT_EQ(testing::await(SecureDatabaseKeyStore().read()), "second");
    EXPECT_EQ(secretServiceLookup(), "second");

    testing::await(store.remove());
    EXPECT_EQ(testing::await(store.read()), std::nullopt);
}

TEST(MemoryKeyStore, ReadsWhatWasWritten)
{
    MemoryKeyStore store;
    EXPECT_EQ(testing::await(store.read()), std::nullopt);
    testing::await(store.write("k"));
    EXPECT_EQ(testing::await(store.read()), "k");
    EXPECT_EQ(store.writes(), 1);
}

} // namespace
} // namespace pos::app
