// The hardware key, and setting a till up again on real files with the real secure store.
#include "pos_app/device/device_identity.h"
#include "pos_app/device/till_restart.h"
#include "pos_app/platform/keychain_secure_store.h"
#include "tests/support/database_fixture.h"
#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <filesystem>
#include <future>
#include <thread>
#include <map>
#include <set>

namespace pos::test {
namespace {

namespace fs = std::filesystem;
using app::DeviceIdentity;
using test::awaitTask;

TEST(DeviceIdentity, HashOfGivesOneKeyPerMachineAndUser)
{
    const auto key = DeviceIdentity::hashOf("4c4c4544-0042|ann");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64u);
    EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos);
    for (const char* nothing : {"", "   ", "0000-0000-00", "9774D56D682E549C"})
        EXPECT_EQ(DeviceIdentity::hashOf(nothing), std::nullopt) << nothing;
    // Trimmed and compared in lower case: the same machine and user.
    EXPECT_EQ(DeviceIdentity::hashOf("  4C4C4544-0042|ANN\n"), key);
    // Another user, or an id that is not only zeros: a key of its own.
    for (const char* other : {"4c4c4544-0042|bo", "0000-0001"}) {
        const auto hashed = DeviceIdentity::hashOf(other);
        EXPECT_TRUE(hashed && hashed != key) << other;
    }
    // The digest of the prefixed text, as sha256sum gives it.
    EXPECT_EQ(DeviceIdentity::hashOf("abc"),
              "e64944de8ae5fa838dae3015e1ad80177220c21b9fc70661c587c6ccc5d66a25");
}

TEST(DeviceIdentity, PlatformIdJoinsTheMachineIdAndTheLowerCaseUser)
{
    TempDataFolder folder;
    EXPECT_EQ(DeviceIdentity::machineId(folder.file("missing")), std::nullopt);
    TempDataFolder::writeBytes(folder.file("machine-id"), "0123abcd\n");
    const auto machine = DeviceIdentity::machineId(folder.file("machine-id"));
    EXPECT_EQ(machine, "0123abcd");
    EXPECT_EQ(DeviceIdentity::platformId(machine, "Ann"), "0123abcd|ann");
    EXPECT_EQ(DeviceIdentity::platformId(machine, ""), "0123abcd|");
    EXPECT_EQ(DeviceIdentity::platformId(std::nullopt, "ann"), std::nullopt);
    EXPECT_FALSE(DeviceIdentity::userName().empty());
    DeviceIdentity::load();
    EXPECT_EQ(DeviceIdentity::hardwareKey(),
              DeviceIdentity::hashOf(*DeviceIdentity::platformId(DeviceIdentity::machineId(),
                                                                 DeviceIdentity::userName())));
}

TEST(DeviceIdentity, ALoadThatEndsAfterTheStartsWaitStillSetsTheKey)
{
    std::promise<void> release;
    std::promise<void> derivedLate;
    std::shared_future<void> released = release.get_future().share();
    const bool inTime = DeviceIdentity::loadWithin(
        std::chrono::seconds(3),
        [released, &derivedLate] {
            released.wait();
            derivedLate.set_value();
            return std::optional<std::string>("key-that-came-late");
        },
        [](std::future<void>&, std::chrono::milliseconds) { return false; }); // the 3 s passed
    EXPECT_FALSE(inTime);
    EXPECT_NE(DeviceIdentity::hardwareKey(), "key-that-came-late");
    auto derived = derivedLate.get_future();
    release.set_value();
    derived.wait();
    // Stored right after the derive returns, on the load's own thread.
    while (DeviceIdentity::hardwareKey() != "key-that-came-late")
        std::this_thread::yield();
    DeviceIdentity::load();
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> bytesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(folder))
        files[name] = TempDataFolder::readBytes(folder / name);
    return files;
}

// What the Secret Service itself holds for an entry, asked outside the app's own code.
QString secretServiceLookup(const char* entry)
{
    QProcess lookup;
    lookup.start("secret-tool", {"lookup", "user", entry});
    lookup.waitForFinished();
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

// Runs against the Secret Service of the test session (scripts/test-session), as every test
// of the real store does.
TEST(SecureDeviceTokenStore, KeepsTheTokenInItsOwnEntry)
{
    app::KeychainSecureStore store;
    app::SecretEntry tokens{store, app::deviceTokenSecret};
    awaitTask(tokens.write("token-1"));
    EXPECT_EQ(secretServiceLookup("vantaro.device_token"), "token-1");
    EXPECT_EQ(awaitTask(app::KeychainSecureStore().read(app::deviceTokenSecret)), "token-1");
    awaitTask(tokens.remove());
    EXPECT_EQ(awaitTask(tokens.read()), std::nullopt);
    awaitTask(tokens.remove()); // removing an absent token is no error
}

// Entries of their own per test process: tests run in parallel against one Secret Service.
std::string entryOfThisTest(const char* name)
{
    return std::string("test.") + name + "." + std::to_string(QCoreApplication::applicationPid());
}

class SetUpAgain : public ::testing::Test {
protected:
    SetUpAgain()
    {
        awaitTask(databaseKey.write(std::string(64, 'a')));
        awaitTask(tokens.write("device-token"));
        for (const char* name : {"vantaro.db.v4.bak", "vantaro.db.migrating", "vantaro.db-extra",
                                 "vantaro.dbx", "instance.lock"})
            TempDataFolder::writeBytes(folder.file(name), name);
        fs::create_directory(folder.file("vantaro.db.d"));
        fs::create_directory(folder.file("logs"));
        write("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
              "device_time, payload, state) VALUES ('r1', 'sale.completed', 'a', 1, 0, 0, '{}', "
              "'failed'), ('r2', 'sale.completed', 'a', 1, 0, 0, '{}', 'review')");
    }
    ~SetUpAgain() override
    {
        if (database)
            test::awaitTask(database->close());
        awaitTask(tokens.remove());
        awaitTask(databaseKey.remove());
    }
    app::KeptTillData setUpAgain(app::UnsentRecords unsent = app::UnsentRecords::refuse,
                                 app::SetUpAgainHooks hooks = {})
    {
        return awaitTask(app::setUpTillAgain(folder.file("vantaro.db"), *database, tokens, unsent,
                                             stamp, std::move(hooks)));
    }
    void write(const std::string& sql)
    {
        awaitTask(database->run([sql](app::SqliteConnection& c) { c.exec(sql); }));
    }

    TempDataFolder folder;
    std::unique_ptr<app::AppDatabase> database =
        std::make_unique<app::AppDatabase>(folder.file("vantaro.db"), test::configureWithTestKey);
    app::KeychainSecureStore store;
    app::SecretEntry databaseKey{store, {entryOfThisTest("database_key")}};
    app::SecretEntry tokens{store, {entryOfThisTest("device_token")}};
    const QDateTime stamp{QDate(2026, 3, 7), QTime(9, 5, 2)};
};

TEST_F(SetUpAgain, MovesTheDatabaseFilesAsideAndForgetsTheToken)
{
    try {
        setUpAgain();
        FAIL() << "set up again with an unsent record";
    } catch (const app::TillHasUnsentRecords& refusal) {
        EXPECT_EQ(refusal.count(), 1);
    }
    EXPECT_EQ(awaitTask(tokens.read()), "device-token");

    write("UPDATE outbox SET state = 'synced' WHERE record_id = 'r1'");
    const auto before = namesIn(folder.path());
    const app::KeptTillData kept = setUpAgain();
    const fs::path& moved = kept.folder;
    database.reset();

    EXPECT_EQ(moved, folder.file("previous-20260307-090502"));
    EXPECT_EQ(kept.unsentRecords, 0);
    EXPECT_EQ(namesIn(moved),
              (std::set<std::string>{"vantaro.db", "vantaro.db-extra", "vantaro.db.migrating",
                                     "vantaro.db.v4.bak"}));
    EXPECT_EQ(namesIn(folder.path()),
              (std::set<std::string>{"instance.lock", "logs", "previous-20260307-090502",
                                     "vantaro.db.d", "vantaro.dbx"}));
    EXPECT_TRUE(before.contains("vantaro.db"));
    EXPECT_EQ(awaitTask(tokens.read()), std::nullopt);
    EXPECT_EQ(awaitTask(databaseKey.read()), std::string(64, 'a'));
    // The log was folded in before the move: the moved file alone holds every record.
    auto reopened = test::openRaw(moved / "vantaro.db");
    EXPECT_EQ(reopened.firstInt64("SELECT count(*) FROM outbox"), 2);
}

TEST_F(SetUpAgain, AFailedMovePutsTheFilesBackAndKeepsTheToken)
{
    write("UPDATE outbox SET state = 'synced'");
    // SQLite removes its side files when the database closes.
    auto before = namesIn(folder.path());
    before.erase("vantaro.db-wal");
    before.erase("vantaro.db-shm");
    const app::SetUpAgainHooks failingMove{[](const fs::path& file) {
        if (file.filename() == "vantaro.db.migrating")
            throw fs::filesystem_error("cannot move", file,
                                       std::make_error_code(std::errc::io_error));
    }};

    EXPECT_THROW(setUpAgain(app::UnsentRecords::refuse, failingMove), fs::filesystem_error);
    database.reset();
    EXPECT_EQ(namesIn(folder.path()), before);
    EXPECT_EQ(awaitTask(tokens.read()), "device-token");
}

// Two set-ups within one second, with a file already standing at the second's first choice:
// each gets a folder of its own and nothing lands in one that was there before.
TEST_F(SetUpAgain, EverySetUpKeepsItsDataInANewFolder)
{
    write("UPDATE outbox SET state = 'synced'");
    const fs::path first = setUpAgain().folder;
    database.reset();
    const std::map<std::string, std::string> firstFiles = bytesIn(first);
    TempDataFolder::writeBytes(folder.file("previous-20260307-090502-2"), "not a folder");
    database =
        std::make_unique<app::AppDatabase>(folder.file("vantaro.db"), test::configureWithTestKey);
    write("INSERT INTO device_values (key, value) VALUES ('second', 'till')");
    awaitTask(tokens.write("device-token"));

    const fs::path second = setUpAgain().folder;
    database.reset();

    EXPECT_EQ(first, folder.file("previous-20260307-090502"));
    EXPECT_EQ(second, folder.file("previous-20260307-090502-3"));
    EXPECT_EQ(bytesIn(first), firstFiles);
    EXPECT_EQ(TempDataFolder::readBytes(folder.file("previous-20260307-090502-2")), "not a folder");
    EXPECT_EQ(namesIn(second), (std::set<std::string>{"vantaro.db"}));
    EXPECT_EQ(test::openRaw(second / "vantaro.db")
                  .firstText("SELECT value FROM device_values WHERE key = 'second'"),
              "till");
}

// A till the server no longer recognises can never send its records: they go along into the
// kept folder, counted, and nothing is deleted.
TEST_F(SetUpAgain, KeepingUnsentRecordsMovesThemAlong)
{
    const app::KeptTillData kept = setUpAgain(app::UnsentRecords::keep);
    database.reset();

    EXPECT_EQ(kept.unsentRecords, 1);
    EXPECT_EQ(kept.folder, folder.file("previous-20260307-090502"));
    EXPECT_FALSE(fs::exists(folder.file("vantaro.db")));
    EXPECT_EQ(awaitTask(tokens.read()), std::nullopt);
    EXPECT_EQ(test::openRaw(kept.folder / "vantaro.db")
                  .firstText("SELECT state FROM outbox WHERE record_id = 'r1'"),
              "failed");
}

} // namespace
} // namespace pos::test
