/*
 * Opens encrypted database files through LocalDatabase::open and checks what is left on disk, in
 * the key store and in the log. A test first builds a file, by the app's own open or from old
 * schema statements, then opens it normally or through refusal(), which turns the expected
 * exception into a value. Raw keyed connections prepare and inspect files without starting a
 * migration. Snapshots and saved bytes show that files refused before a migration stay as they
 * were, and that a failed or interrupted one goes back to its backup. Two child modes rerun this
 * binary to end a process during an open.
 */
#include "pos_app/data/local_database.h"

#include "pos_app/data/database.h"
#include "pos_app/data/database_file.h"
#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"
#include "tests/pos_app/data/old_schemas.h"
#include "tests/support/child_process.h"
#include "tests/support/database_fixture.h"
#include "tests/support/hang_limit.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/temp_data_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <sqlcipher/sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>

namespace pos::app {
namespace {

using test::MemorySecureStore;
using test::TempDataFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Both keys have the only accepted form, 64 lower-case hex digits. The child modes below use keyA
// too, so a file the parent test makes with it can be opened in the child.
const std::string keyA(64, 'a');
const std::string keyB = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string current = std::to_string(currentSchemaVersion);

// Every regular file under a folder with its bytes, to prove that nothing was touched.
using FolderSnapshot = std::map<std::string, std::string>;

// Names are stored relative to the folder, so two snapshots compare equal when the same files hold
// the same bytes. Folders themselves are not recorded, so an added empty folder would go
// unnoticed.
FolderSnapshot snapshot(const std::filesystem::path& folder)
{
    FolderSnapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                TempDataFolder::readBytes(entry.path());
    return files;
}

// Opens the file below the level of LocalDatabase::open: it applies the key and connection
// settings but makes no schema, checks no version and starts no migration. That lets tests plant
// states the app would refuse or upgrade, and read a version without changing it.
SqliteConnection keyedConnection(const std::filesystem::path& file, const std::string& key)
{
    SqliteConnection connection = SqliteConnection::open(file);
    LocalDatabase::configure(connection, key);
    return connection;
}

std::int64_t userVersion(const std::filesystem::path& file, const std::string& key)
{
    return keyedConnection(file, key).firstInt64("PRAGMA user_version");
}

bool hasColumn(SqliteConnection& connection, const std::string& table, const std::string& column)
{
    return connection.firstInt64("SELECT count(*) FROM pragma_table_info('" + table +
                                 "') WHERE name = '" + column + "'") == 1;
}

// A data folder with its database file "vantaro.db", opened as the app opens it.
class LocalDatabaseTest : public ::testing::Test {
protected:
    std::filesystem::path dbFile() const { return m_folder.file("vantaro.db"); }
    std::filesystem::path dataFile(std::string_view name) const { return m_folder.file(name); }
    std::filesystem::path folder() const { return m_folder.path(); }

    // Every log line of the open is appended to m_log. Lines pile up over several opens in one
    // test, so a test that checks the exact log after earlier opens has to clear it first.
    std::unique_ptr<AppDatabase> open(SecureStore& keys)
    {
        return test::awaitTask(LocalDatabase::open(
            dbFile(), keys, [this](std::string_view line) { m_log.emplace_back(line); }));
    }

    // Opens and closes again, leaving the file behind.
    void openAndClose(SecureStore& keys)
    {
        auto database = open(keys);
        test::awaitTask(database->close());
    }

    // Runs an open that has to fail and returns the exception for inspection. If the open
    // succeeds, ADD_FAILURE marks the test as failed but does not stop it; the keyMissing value
    // returned then only gives the caller something to go on with, and cannot make a test pass.
    // Other exception types are not caught here.
    DatabaseOpenException refusal(SecureStore& keys)
    {
        try {
            open(keys);
        } catch (const DatabaseOpenException& refused) {
            return refused;
        }
        ADD_FAILURE() << "the database was opened";
        return DatabaseOpenException(DatabaseOpenFailure::keyMissing);
    }

    // A file of the current schema with one device value in it, made by the app itself.
    void makeCurrentFile(const std::string& key)
    {
        MemorySecureStore keys(databaseKeySecret, key);
        openAndClose(keys);
        // This row tells later whether the file still has its own content: probe() gives
        // 'original' for this file, nullopt for a newly made one and 'copied' where a test altered
        // a copy.
        keyedConnection(dbFile(), key)
            .exec("INSERT INTO device_values (key, value) VALUES ('probe', 'original')");
        // Drops what making the file logged, so tests see only the lines of their own open.
        m_log.clear();
    }

    // A schema-3 file as that version created it, with one device value in it.
    // withQuotationId adds a column that the upgrade to schema 4 adds too, so its ALTER
    // TABLE fails.
    void makeSchemaThreeFile(const std::string& key, bool withQuotationId = false)
    {
        std::vector<std::string> statements = test::schemaVersion1();
        const std::vector<std::string> later = test::schemaVersion4Additions();
        // held_sales, outbox.next_attempt_at, store_sales and open_quotations came with 2 and 3.
        const std::size_t upToSchemaThree = withQuotationId ? 5 : 4;
        // Takes the first four additions, which bring schema 1 up to 3, or five when the
        // quotation_id column is wanted as well. The version is stamped 3 in both cases, so the
        // upgrade runs and adds that column a second time.
        statements.insert(statements.end(), later.begin(), later.begin() + upToSchemaThree);
        SqliteConnection connection = keyedConnection(dbFile(), key);
        for (const std::string& statement : statements)
            connection.exec(statement);
        connection.exec("INSERT INTO device_values (key, value) VALUES ('probe', 'original');"
                        "PRAGMA user_version = 3");
    }

    // A file of schema 5 or 6 as those versions created it, with one device value in it.
    // withSalesSearch adds the sales search of schema 6 to a file of schema 5, so the upgrade
    // step that makes it fails.
    void makeSchemaFiveOrSixFile(int version, const std::string& key, bool withSalesSearch = false)
    {
        // Schemas are built by piling the statements up in order: version 1, then the additions of
        // 4, then those of 5, and those of 6 on top when asked for. Order matters, because later
        // statements may alter tables that earlier ones create.
        std::vector<std::string> statements = test::schemaVersion1();
        for (std::vector<std::string> later :
             {test::schemaVersion4Additions(), test::schemaVersion5Additions()})
            statements.insert(statements.end(), later.begin(), later.end());
        if (version == 6 || withSalesSearch) {
            const std::vector<std::string> six = test::schemaVersion6Additions();
            statements.insert(statements.end(), six.begin(), six.end());
        }
        SqliteConnection connection = keyedConnection(dbFile(), key);
        for (const std::string& statement : statements)
            connection.exec(statement);
        // The stamp follows the version argument and not the statements run. With version 5 and
        // withSalesSearch the file holds the sales search but claims to be 5, so the upgrade to 6
        // tries to create it again.
        connection.exec("INSERT INTO device_values (key, value) VALUES ('probe', 'original');"
                        "PRAGMA user_version = " +
                        std::to_string(version));
    }

    // Gives nullopt when the table is there but has no probe row, as in a newly made file. The
    // device_values table itself must exist.
    std::optional<std::string> probe(const std::string& key)
    {
        return keyedConnection(dbFile(), key)
            .firstText("SELECT value FROM device_values WHERE key = 'probe'");
    }

    std::vector<std::string> m_log;

private:
    // Googletest builds a new fixture object for each test, so each test works in a folder object
    // of its own.
    TempDataFolder m_folder;
};

TEST_F(LocalDatabaseTest, FirstStartMakesKeyAndEncryptedCurrentSchemaFile)
{
    MemorySecureStore keys;
    openAndClose(keys);

    ASSERT_TRUE(keys.value(databaseKeySecret));
    EXPECT_THAT(*keys.value(databaseKeySecret), ::testing::MatchesRegex("[0-9a-f]{64}"));
    // One write means that the key was made and stored once, and not replaced later in the same
    // open.
    EXPECT_EQ(keys.writes(), 1);
    EXPECT_EQ(userVersion(dbFile(), *keys.value(databaseKeySecret)), currentSchemaVersion);
    EXPECT_THAT(m_log, IsEmpty());
    for (const auto& [name, bytes] : snapshot(folder()))
        EXPECT_THAT(name, ::testing::AnyOf("vantaro.db", "vantaro.db-wal", "vantaro.db-shm"));

    // Encrypted: no plain SQLite header, and unreadable without the key.
    const std::string bytes = TempDataFolder::readBytes(dbFile());
    // The length 16 is given because the SQLite header ends in a NUL, which a plain literal
    // conversion would drop.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    // Opening without a key succeeds, since the file's content is not read until the first query;
    // the count is what fails.
    SqliteConnection plain = SqliteConnection::open(dbFile());
    EXPECT_THROW(plain.firstInt64("SELECT count(*) FROM sqlite_master"), SqliteError);
}

// SQLite keeps the text of every statement it runs in memory it frees without wiping: the key
// is handed over as bytes, never as SQL.
TEST_F(LocalDatabaseTest, TheKeyIsNeverInTheTextOfAStatement)
{
    // A file keyed the way earlier versions keyed it still opens.
    {
        SqliteConnection old = SqliteConnection::open(dbFile());
        old.exec("PRAGMA hexkey = '" + keyB + "'");
        old.exec("CREATE TABLE probe (x); INSERT INTO probe VALUES (42)");
    }
    // Declared before the connection, so it is destroyed after it and the trace callback cannot
    // write into a dead vector.
    std::vector<std::string> statements;
    SqliteConnection connection = SqliteConnection::open(dbFile());
    // The trace is set before configure, so the statements that configure runs are recorded too.
    // The callback is a lambda without captures, as a C function pointer requires, and reaches the
    // vector through the context pointer.
    sqlite3_trace_v2(
        connection.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* seen, void* statement, void*) {
            static_cast<std::vector<std::string>*>(seen)->push_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &statements);
    LocalDatabase::configure(connection, keyB);
    EXPECT_EQ(connection.firstInt64("SELECT x FROM probe"), 42);
    // Without this check the loop below would pass on an empty list, when the trace recorded
    // nothing at all.
    ASSERT_THAT(statements, Not(IsEmpty()));
    for (const std::string& statement : statements)
        EXPECT_THAT(statement, Not(HasSubstr(keyB)));
}

TEST_F(LocalDatabaseTest, NewKeysDiffer)
{
    MemorySecureStore first;
    MemorySecureStore second;
    openAndClose(first);
    // The second store is empty, and a database file whose key is absent is refused; the first
    // file has to go before another first start can happen.
    std::filesystem::remove(dbFile());
    openAndClose(second);
    EXPECT_NE(first.value(databaseKeySecret), second.value(databaseKeySecret));
}

TEST_F(LocalDatabaseTest, KeyPresentAndFileDeletedMakesNewFileWithThatKey)
{
    makeCurrentFile(keyA);
    MemorySecureStore keys(databaseKeySecret, keyA);
    std::filesystem::remove(dbFile());

    openAndClose(keys);

    // A stored key is reused for the new file and not replaced. The absent probe row shows that
    // the file really is new.
    EXPECT_EQ(keys.writes(), 0);
    EXPECT_EQ(userVersion(dbFile(), keyA), currentSchemaVersion);
    EXPECT_EQ(probe(keyA), std::nullopt);
}

TEST_F(LocalDatabaseTest, CurrentSchemaFileOpensWithoutBackupOrLogLine)
{
    makeCurrentFile(keyA);
    MemorySecureStore keys(databaseKeySecret, keyA);
    const FolderSnapshot before = snapshot(folder());

    openAndClose(keys);

    EXPECT_EQ(probe(keyA), "original");
    EXPECT_THAT(m_log, IsEmpty());
    // Only the number of files is compared: an extra backup or marker would raise it, while the
    // bytes of the database may change through a normal open.
    EXPECT_EQ(snapshot(folder()).size(), before.size());
}

TEST_F(LocalDatabaseTest, EmptyFileGetsTheSchemaWithoutBackup)
{
    TempDataFolder::writeBytes(dbFile(), "");
    MemorySecureStore keys(databaseKeySecret, keyA);

    openAndClose(keys);

    // A file that holds no database yet is treated like a first start: it gets the current schema,
    // and no version 0 is backed up or logged.
    EXPECT_EQ(userVersion(dbFile(), keyA), currentSchemaVersion);
    EXPECT_THAT(m_log, IsEmpty());
    EXPECT_EQ(snapshot(folder()).count("vantaro.db.v0.bak"), 0u);
}

TEST_F(LocalDatabaseTest, FileWithoutItsKeyIsRefusedAndLeftUntouched)
{
    makeSchemaThreeFile(keyA);
    // The folder also holds a marker that names an existing backup, plus side files. Undoing a
    // migration before the key check would copy that backup over the database, and the snapshot
    // would show it.
    TempDataFolder::writeBytes(dataFile("vantaro.db.v3.bak"), "an old backup");
    TempDataFolder::writeBytes(dataFile("vantaro.db.migrating"), "vantaro.db.v3.bak");
    TempDataFolder::writeBytes(dataFile("vantaro.db-wal"), "side");
    TempDataFolder::writeBytes(dataFile("vantaro.db-shm"), "side");
    const FolderSnapshot before = snapshot(folder());
    MemorySecureStore keys;

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::keyMissing);
    EXPECT_EQ(refused.detail(), std::nullopt);
    EXPECT_STREQ(refused.what(), "DatabaseOpenException(keyMissing)");
    EXPECT_EQ(snapshot(folder()), before);
    // No new key may be stored here: it could not read the existing file, and on the next start
    // the store would no longer look as if the key were missing.
    EXPECT_EQ(keys.value(databaseKeySecret), std::nullopt);
    EXPECT_THAT(m_log, IsEmpty());
}

TEST_F(LocalDatabaseTest, AnotherTillsFileIsUnreadableAndLeftUntouched)
{
    makeCurrentFile(keyA);
    const FolderSnapshot before = snapshot(folder());
    // A well-formed but wrong key passes the format check and fails at the first read. SQLite then
    // reports that the file is not a database, since a wrong key and foreign content look alike to
    // it.
    MemorySecureStore keys(databaseKeySecret, keyB);

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::unreadable);
    EXPECT_STREQ(refused.what(), "DatabaseOpenException(unreadable: file is not a database)");
    EXPECT_EQ(snapshot(folder()), before);
}

TEST_F(LocalDatabaseTest, NewerSchemaIsRefusedAndLeftUntouched)
{
    makeCurrentFile(keyA);
    // Raises only the version stamp by one and leaves the tables as they are, so the refusal can
    // come from nothing but the number.
    keyedConnection(dbFile(), keyA)
        .exec("PRAGMA user_version = " + std::to_string(currentSchemaVersion + 1));
    const FolderSnapshot before = snapshot(folder());
    MemorySecureStore keys(databaseKeySecret, keyA);

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::newerSchema);
    const std::string detail =
        "file " + std::to_string(currentSchemaVersion + 1) + ", app " + current;
    EXPECT_EQ(refused.detail(), detail);
    EXPECT_EQ(refused.what(), "DatabaseOpenException(newerSchema: " + detail + ")");
    EXPECT_EQ(snapshot(folder()), before);
    EXPECT_THAT(m_log, IsEmpty());
}

// The key goes into a PRAGMA as text: anything but 64 lower-case hex digits is refused before
// any file is touched, and the text shows up nowhere.
TEST_F(LocalDatabaseTest, MalformedKeyIsUnreadableAndNeverShown)
{
    // The entries fail in different ways: wrong letter case, one digit short, one too many, and a
    // letter past f. The quote entry has the right length, 62 + 2 = 64, so a length check alone
    // would let it through.
    const std::string malformed[] = {
        std::string(64, 'A'),
        std::string(63, 'a'),
        std::string(65, 'a'),
        std::string(62, 'a') + "'x",
        "a' ; PRAGMA key = 'secret-text-of-the-store",
        std::string(63, 'a') + "g",
        "",
    };
    for (const std::string& key : malformed) {
        SCOPED_TRACE(key);
        // The first pass shows that a refused key creates no file, the second that an existing
        // file keeps its bytes.
        for (const bool fileExists : {false, true}) {
            if (fileExists)
                TempDataFolder::writeBytes(dbFile(), "some database");
            const FolderSnapshot before = snapshot(folder());
            MemorySecureStore keys(databaseKeySecret, key);

            const DatabaseOpenException refused = refusal(keys);

            EXPECT_EQ(refused.failure(), DatabaseOpenFailure::unreadable);
            // An empty text is part of every string, so this check would fail for it whatever the
            // message says.
            if (!key.empty()) {
                EXPECT_THAT(refused.what(), Not(HasSubstr(key)));
            }
            EXPECT_THAT(m_log, IsEmpty());
            EXPECT_EQ(snapshot(folder()), before);
            EXPECT_EQ(keys.writes(), 0);
        }
        // The second pass left a file behind; the next key has to begin without one.
        std::filesystem::remove(dbFile());
    }
}

TEST_F(LocalDatabaseTest, DamagedFileIsCorruptWithTheFirstLineOfTheReport)
{
    makeCurrentFile(keyA);
    {
        // The rows, 200 of 500 bytes, make the file grow by about 100,000 bytes, so its last pages
        // hold filler. The block ends the connection before the file is read as bytes.
        SqliteConnection connection = keyedConnection(dbFile(), keyA);
        connection.exec("CREATE TABLE filler (x TEXT)");
        for (int i = 0; i < 200; ++i)
            connection.prepare("INSERT INTO filler VALUES (?)")
                .bind(1, std::string(500, 'f'))
                .step();
    }
    std::string bytes = TempDataFolder::readBytes(dbFile());
    // Page numbers count from 0 here, so size / 4096 - 2 is the last page but one: in a file of 50
    // pages that is page 48, and bytes 197,608 to 197,707 are flipped. The first page stays whole,
    // so the key is still accepted and the failure is corrupt, not unreadable.
    ASSERT_GT(bytes.size(), 40u * 4096);
    // Scramble the middle of one page near the end of the file.
    const std::size_t page = bytes.size() / 4096 - 2;
    // XOR with a value other than zero changes each of the 100 bytes, whatever it held before.
    for (std::size_t i = 1000; i < 1100; ++i)
        bytes[page * 4096 + i] ^= 0x5a;
    TempDataFolder::writeBytes(dbFile(), bytes);
    const FolderSnapshot before = snapshot(folder());
    MemorySecureStore keys(databaseKeySecret, keyA);

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::corrupt);
    ASSERT_TRUE(refused.detail());
    EXPECT_THAT(*refused.detail(), ::testing::StartsWith("*** in database main ***\nTree "));
    EXPECT_EQ(snapshot(folder()), before);
}

TEST_F(LocalDatabaseTest, SchemaThreeIsBackedUpAndMigrated)
{
    makeSchemaThreeFile(keyA);
    // Saved before the open, because the migration changes the file in place. The backup has to
    // match these bytes exactly.
    const std::string original = TempDataFolder::readBytes(dbFile());
    MemorySecureStore keys(databaseKeySecret, keyA);

    auto database = open(keys);
    test::awaitTask(database->close());

    EXPECT_THAT(
        m_log,
        ElementsAre("database: migrating schema 3 to " + current + "; backup vantaro.db.v3.bak",
                    "database: migration to schema " + current + " done"));
    EXPECT_EQ(userVersion(dbFile(), keyA), currentSchemaVersion);
    EXPECT_EQ(probe(keyA), "original");
    EXPECT_EQ(TempDataFolder::readBytes(dataFile("vantaro.db.v3.bak")), original);
    // Neither the temporary name of the backup nor the marker may remain after success. A marker
    // left behind would make the next open undo the finished migration.
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.v3.bak.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
    // The backup is a plain copy of the file, so it opens with the same key and still says version
    // 3.
    EXPECT_EQ(userVersion(dataFile("vantaro.db.v3.bak"), keyA), 3);
}

TEST_F(LocalDatabaseTest, FailedMigrationPutsTheBackupBackByteForByte)
{
    makeSchemaThreeFile(keyA, /*withQuotationId=*/true);
    const std::string original = TempDataFolder::readBytes(dbFile());
    MemorySecureStore keys(databaseKeySecret, keyA);

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::migrationFailed);
    ASSERT_TRUE(refused.detail());
    // The detail carries SQLite's own message, which shows that the planted column caused the
    // failure and not something else in the setup.
    EXPECT_THAT(*refused.detail(), HasSubstr("duplicate column name: quotation_id"));
    EXPECT_THAT(
        m_log,
        ElementsAre("database: migrating schema 3 to " + current + "; backup vantaro.db.v3.bak",
                    "database: migration failed and the backup was put back: " +
                        *refused.detail()));
    // After a failure the database and its backup both hold the old bytes: the backup is copied
    // back, not moved. The marker is gone, so the next open has nothing to undo.
    EXPECT_EQ(TempDataFolder::readBytes(dbFile()), original);
    EXPECT_EQ(TempDataFolder::readBytes(dataFile("vantaro.db.v3.bak")), original);
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db-wal")));
}

TEST_F(LocalDatabaseTest, EveryOlderSchemaIsBackedUpAndMigrated)
{
    for (const int version : {5, 6}) {
        SCOPED_TRACE(version);
        const std::string backupName = "vantaro.db.v" + std::to_string(version) + ".bak";
        makeSchemaFiveOrSixFile(version, keyA);
        const std::string original = TempDataFolder::readBytes(dbFile());
        MemorySecureStore keys(databaseKeySecret, keyA);
        // The log still holds the lines of the previous version's pass, and ElementsAre below
        // accepts only the two of this one.
        m_log.clear();

        openAndClose(keys);

        EXPECT_THAT(m_log,
                    ElementsAre("database: migrating schema " + std::to_string(version) + " to " +
                                    current + "; backup " + backupName,
                                "database: migration to schema " + current + " done"));
        EXPECT_EQ(userVersion(dbFile(), keyA), currentSchemaVersion);
        EXPECT_EQ(probe(keyA), "original");
        EXPECT_EQ(TempDataFolder::readBytes(dataFile(backupName)), original);
        EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
        // The statements that build the next file would fail on tables that already exist, so the
        // database and its side files are removed first.
        DatabaseFile(dbFile()).removeWithSidecars();
    }
}

TEST_F(LocalDatabaseTest, FailedUpgradeFromSchemaFivePutsTheBackupBackByteForByte)
{
    makeSchemaFiveOrSixFile(5, keyA, /*withSalesSearch=*/true);
    const std::string original = TempDataFolder::readBytes(dbFile());
    MemorySecureStore keys(databaseKeySecret, keyA);

    const DatabaseOpenException refused = refusal(keys);

    EXPECT_EQ(refused.failure(), DatabaseOpenFailure::migrationFailed);
    ASSERT_TRUE(refused.detail());
    EXPECT_THAT(*refused.detail(), HasSubstr("sales_search already exists"));
    EXPECT_THAT(
        m_log,
        ElementsAre("database: migrating schema 5 to " + current + "; backup vantaro.db.v5.bak",
                    "database: migration failed and the backup was put back: " +
                        *refused.detail()));
    EXPECT_EQ(TempDataFolder::readBytes(dbFile()), original);
    EXPECT_EQ(TempDataFolder::readBytes(dataFile("vantaro.db.v5.bak")), original);
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
    // Reading the version comes after the byte comparison, because a raw connection may itself
    // write to the file or beside it.
    EXPECT_EQ(userVersion(dbFile(), keyA), 5);
}

TEST_F(LocalDatabaseTest, MarkerNamingAMissingBackupIsDeleted)
{
    makeCurrentFile(keyA);
    // The marker has nothing to restore from, so the current file must be kept and only the marker
    // removed.
    TempDataFolder::writeBytes(dataFile("vantaro.db.migrating"), "vantaro.db.v3.bak");
    MemorySecureStore keys(databaseKeySecret, keyA);

    openAndClose(keys);

    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
    EXPECT_EQ(probe(keyA), "original");
    EXPECT_THAT(m_log, IsEmpty());
}

// Only a backup of this database, named bare, may be copied over it.
TEST_F(LocalDatabaseTest, MarkerNamingAnythingElseIsDeletedAndNothingCopied)
{
    makeCurrentFile(keyA);
    TempDataFolder elsewhere;
    // Files that are valid databases of the same key, so a copy would open without error.
    std::filesystem::copy_file(dbFile(), elsewhere.file("vantaro.db.v3.bak"));
    // Beside the data folder, under a name of its own: the temporary folder is shared.
    const std::string outside = folder().filename().string() + "-outside";
    std::filesystem::copy_file(dbFile(), folder().parent_path() / outside);
    keyedConnection(elsewhere.file("vantaro.db.v3.bak"), keyA)
        .exec("UPDATE device_values SET value = 'copied' WHERE key = 'probe'");
    keyedConnection(folder().parent_path() / outside, keyA)
        .exec("UPDATE device_values SET value = 'copied' WHERE key = 'probe'");
    // Three ways out of the data folder: a relative path upwards, an absolute path whose last part
    // is a proper backup name, and a path that begins with a proper backup name and then climbs
    // out. A check of only the beginning or only the end would accept one of them.
    const std::string markers[] = {"../" + outside, elsewhere.file("vantaro.db.v3.bak").string(),
                                   "vantaro.db.v3.bak/../../" + outside};
    for (const std::string& marker : markers) {
        SCOPED_TRACE(marker);
        TempDataFolder::writeBytes(dataFile("vantaro.db.migrating"), marker);
        MemorySecureStore keys(databaseKeySecret, keyA);

        openAndClose(keys);

        EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
        // Both outside files say 'copied', so a restore from either would show here even though
        // the database would open normally.
        EXPECT_EQ(probe(keyA), "original");
        EXPECT_THAT(m_log, IsEmpty());
    }
    // This file lies beside the fixture's folder and not in it, so the test removes it itself.
    std::filesystem::remove(folder().parent_path() / outside);
}

TEST_F(LocalDatabaseTest, MarkerThatIsAFolderIsDeletedAndNothingCopied)
{
    makeCurrentFile(keyA);
    // A backup with the right name is really there, so the only reason not to restore it is that
    // the marker is a folder. Its changed probe value would reveal a copy.
    std::filesystem::copy_file(dbFile(), dataFile("vantaro.db.v3.bak"));
    keyedConnection(dataFile("vantaro.db.v3.bak"), keyA)
        .exec("UPDATE device_values SET value = 'copied' WHERE key = 'probe'");
    // An empty folder can be deleted like a file, but one with content needs a recursive delete;
    // both have to be gone after the open.
    for (const bool withContent : {false, true}) {
        SCOPED_TRACE(withContent);
        std::filesystem::create_directory(dataFile("vantaro.db.migrating"));
        if (withContent)
            TempDataFolder::writeBytes(dataFile("vantaro.db.migrating") / "vantaro.db.v3.bak",
                                       "vantaro.db.v3.bak");
        MemorySecureStore keys(databaseKeySecret, keyA);

        openAndClose(keys);

        EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
        EXPECT_EQ(probe(keyA), "original");
        EXPECT_THAT(m_log, IsEmpty());
    }
}

// Child mode: this test binary, started again in the mode "migrate-until-killed", opens the
// schema-3 file in the folder it is given and is killed the moment its backup and marker are in
// place. The open runs synchronously up to there.
[[noreturn]] void migrateUntilKilled(const std::string& folder)
{
    // The parent made the file with keyA. Another key would end the open before the migration, and
    // the child would never be killed.
    MemorySecureStore keys(databaseKeySecret, keyA);
    auto opening = LocalDatabase::open(
        std::filesystem::path(folder) / "vantaro.db", keys, [](std::string_view line) {
            // SIGKILL cannot be caught, so no destructor or cleanup code runs and the folder stays
            // as it is at this log line. The raise happens inside the log callback, before the
            // open can take its next step.
            if (line.find("migrating schema") != std::string_view::npos)
                std::raise(SIGKILL);
        });
    // Exit code 2 is a normal exit, so the parent's CrashExit check fails when the open did not
    // get as far as the migration.
    _exit(2); // the migrating line never came
}

// The constant exists for its initialiser, which registers the mode during static initialisation,
// before main runs in the child.
const bool killChildMode = pos::test::registerChildMode(
    "migrate-until-killed",
    [](const std::vector<std::string>& arguments) -> int { migrateUntilKilled(arguments.at(0)); });

TEST_F(LocalDatabaseTest, MigrationInterruptedByAKilledProcessIsUndoneOnTheNextOpen)
{
    makeSchemaThreeFile(keyA);
    const std::string original = TempDataFolder::readBytes(dbFile());

    const auto child =
        pos::test::startChild("migrate-until-killed", {QString::fromStdString(folder().string())});
    ASSERT_TRUE(child->waitForFinished(pos::test::hangLimitMs(30000)));

    // On Unix, QProcess reports a death by signal as CrashExit and gives the signal number as the
    // exit code.
    ASSERT_EQ(child->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(child->exitCode(), SIGKILL);
    EXPECT_EQ(TempDataFolder::readBytes(dataFile("vantaro.db.migrating")), "vantaro.db.v3.bak");
    EXPECT_EQ(TempDataFolder::readBytes(dataFile("vantaro.db.v3.bak")), original);
    // What a half-done migration could leave behind.
    keyedConnection(dbFile(), keyA)
        .exec("ALTER TABLE sales ADD COLUMN half_done TEXT;"
              "PRAGMA user_version = 4");

    MemorySecureStore keys(databaseKeySecret, keyA);
    openAndClose(keys);

    // The file was stamped 4 by hand, yet the second line says 3: the backup was put back before
    // the version was read, and the migration then started again from the beginning.
    EXPECT_THAT(
        m_log,
        ElementsAre("database: an interrupted migration was undone from vantaro.db.v3.bak",
                    "database: migrating schema 3 to " + current + "; backup vantaro.db.v3.bak",
                    "database: migration to schema " + current + " done"));
    SqliteConnection connection = keyedConnection(dbFile(), keyA);
    EXPECT_EQ(connection.firstInt64("PRAGMA user_version"), currentSchemaVersion);
    // half_done existed only in the altered file, so its absence shows that the whole file was
    // replaced; quotation_id shows that the new migration ran.
    EXPECT_FALSE(hasColumn(connection, "sales", "half_done"));
    EXPECT_TRUE(hasColumn(connection, "sales", "quotation_id"));
    EXPECT_FALSE(std::filesystem::exists(dataFile("vantaro.db.migrating")));
}

// Child mode "exit-while-keying": starts opening the database file it is given, as the till
// does at its start, and exits the given number of microseconds later from its event loop, as
// a till whose display goes away then does. The open may be anywhere then: reading the key,
// deriving it on the database's worker, making the schema, or done.
int exitWhileKeying(const std::vector<std::string>& arguments)
{
    MemorySecureStore keys(databaseKeySecret, keyA);
    // The task is kept in a variable, and the log lines are ignored because only the way the
    // process ends matters here.
    auto opening = LocalDatabase::open(arguments.at(0), keys, [](std::string_view) {});
    // The clock starts once open has returned its task, so the delay does not count the part of
    // the open that runs at once.
    const auto exitAt =
        std::chrono::steady_clock::now() + std::chrono::microseconds(std::stoll(arguments.at(1)));
    // Handles events in a loop without sleeping, so the open can go on in this thread while the
    // exit moment is still met closely.
    while (std::chrono::steady_clock::now() < exitAt)
        QCoreApplication::processEvents();
    // exit runs the static destructors and exit handlers but does not destroy the locals of this
    // function. The unfinished open and the key store therefore still exist while the process
    // shuts down, and the worker may be busy.
    std::exit(0);
}

const bool exitWhileKeyingMode = pos::test::registerChildMode("exit-while-keying", exitWhileKeying);

// A till that exited while its database was being keyed crashed in libcrypto. The exit moments
// are spread over the first 200 ms of the open, five children at a time; a fresh file and an
// existing one are keyed at different steps.
TEST_F(LocalDatabaseTest, ExitingAtAnyMomentOfTheOpenEndsCleanly)
{
    constexpr int runs = 50;
    constexpr int together = 5;
    // Makes the existing file with the key that the children use as well.
    MemorySecureStore keys(databaseKeySecret, keyA);
    openAndClose(keys);
    // Each batch is waited for before the next one starts, so at most five children run at once.
    for (int first = 0; first < runs; first += together) {
        std::vector<std::unique_ptr<QProcess>> children;
        for (int run = first; run < first + together; ++run) {
            // Odd runs open the file made above, and those of one batch share it; even runs each
            // get a new name, so they really make a fresh file.
            const auto file = run % 2 ? dbFile() : dataFile("fresh-" + std::to_string(run) + ".db");
            children.push_back(pos::test::startChild(
                "exit-while-keying",
                {QString::fromStdString(file.string()), QString::number(run * 200'000 / runs)}));
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Names the run number and not the place in the batch, so a failure leads back to its
            // delay and kind of file.
            SCOPED_TRACE(first + static_cast<int>(i));
            ASSERT_TRUE(children[i]->waitForFinished(pos::test::hangLimitMs(60000)));
            EXPECT_EQ(children[i]->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(children[i]->exitCode(), 0);
        }
    }
}

TEST(DatabaseOpenException, TextFormNamesFailureAndDetail)
{
    // A detail of nullopt leaves out the colon as well, while a detail that is present keeps it
    // even when nothing follows: the corrupt case tells the two apart.
    const struct {
        DatabaseOpenFailure failure;
        std::optional<std::string> detail;
        const char* text;
    } cases[] = {
        {DatabaseOpenFailure::keyMissing, std::nullopt, "DatabaseOpenException(keyMissing)"},
        {DatabaseOpenFailure::unreadable, "file is not a database",
         "DatabaseOpenException(unreadable: file is not a database)"},
        {DatabaseOpenFailure::corrupt, "", "DatabaseOpenException(corrupt: )"},
        {DatabaseOpenFailure::migrationFailed, "boom",
         "DatabaseOpenException(migrationFailed: boom)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(DatabaseOpenException(c.failure, c.detail).what(), c.text);
    }
}

} // namespace
} // namespace pos::app
