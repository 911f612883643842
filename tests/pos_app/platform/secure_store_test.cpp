// The secure store: the real one of the test session, and the in-memory fake.
#include "pos_app/platform/keychain_secure_store.h"

#include "tests/support/await_task.h"
#include "tests/support/memory_secure_store.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace pos::app {
namespace {

using test::awaitTask;

// What the Secret Service itself holds for the entry, asked outside the app's own code.
QString secretServiceLookup(SecretName name)
{
    QProcess lookup;
    lookup.start("secret-tool",
                 {"lookup", "user", QString::fromUtf8(name.key.data(), name.key.size())});
    lookup.waitForFinished();
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

// Runs against the Secret Service of the test session (scripts/test-session).
TEST(KeychainSecureStore, StoresReplacesAndReadsTheDatabaseKeyInTheSecretService)
{
    KeychainSecureStore store;
    awaitTask(store.remove(databaseKeySecret));
    EXPECT_EQ(awaitTask(store.read(databaseKeySecret)), std::nullopt);

    awaitTask(store.write(databaseKeySecret, "first"));
    awaitTask(store.write(databaseKeySecret, "second"));

    EXPECT_EQ(awaitTask(store.read(databaseKeySecret)), "second");
    EXPECT_EQ(awaitTask(KeychainSecureStore().read(databaseKeySecret)), "second");
    EXPECT_EQ(secretServiceLookup(databaseKeySecret), "second");

    awaitTask(store.remove(databaseKeySecret));
    EXPECT_EQ(awaitTask(store.read(databaseKeySecret)), std::nullopt);
}

// Entries of its own, so it can run beside the test above.
TEST(KeychainSecureStore, KeepsEachSecretInItsOwnEntry)
{
    const SecretName first{"test.first_secret"};
    const SecretName second{"test.second_secret"};
    KeychainSecureStore store;
    awaitTask(store.write(first, "key"));
    awaitTask(store.write(second, "token"));

    EXPECT_EQ(awaitTask(store.read(first)), "key");
    EXPECT_EQ(secretServiceLookup(second), "token");
    awaitTask(store.remove(second));
    EXPECT_EQ(awaitTask(store.read(second)), std::nullopt);
    EXPECT_EQ(awaitTask(store.read(first)), "key");
    awaitTask(store.remove(first));
}

TEST(MemorySecureStore, ReadsWhatWasWrittenPerEntry)
{
    const SecretName other{"other"};
    test::MemorySecureStore store;
    EXPECT_EQ(awaitTask(store.read(databaseKeySecret)), std::nullopt);
    awaitTask(store.write(databaseKeySecret, "k"));
    EXPECT_EQ(awaitTask(store.read(databaseKeySecret)), "k");
    EXPECT_EQ(awaitTask(store.read(other)), std::nullopt);
    EXPECT_EQ(store.writes(), 1);
    awaitTask(store.remove(databaseKeySecret));
    EXPECT_EQ(store.value(databaseKeySecret), std::nullopt);
}

} // namespace
} // namespace pos::app
