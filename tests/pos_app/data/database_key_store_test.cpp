#include "pos_app/data/database_key_store.h"
#include "pos_app/data/memory_key_store.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <qcoro/qcorotask.h>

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
    QCoro::waitFor(store.remove());
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);

    QCoro::waitFor(store.write("first"));
    QCoro::waitFor(store.write("second"));

    EXPECT_EQ(QCoro::waitFor(store.read()), "second");
    EXPECT_EQ(QCoro::waitFor(SecureDatabaseKeyStore().read()), "second");
    EXPECT_EQ(secretServiceLookup(), "second");

    QCoro::waitFor(store.remove());
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);
}

TEST(MemoryKeyStore, ReadsWhatWasWritten)
{
    MemoryKeyStore store;
    EXPECT_EQ(QCoro::waitFor(store.read()), std::nullopt);
    QCoro::waitFor(store.write("k"));
    EXPECT_EQ(QCoro::waitFor(store.read()), "k");
    EXPECT_EQ(store.writes(), 1);
}

} // namespace
} // namespace pos::app
