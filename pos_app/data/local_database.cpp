// Opening the encrypted database: its key from the secure store, the refusals, and the backup
// and restore around a migration.
#include "pos_app/data/local_database.h"

#include "pos_app/data/database.h"
#include "pos_app/data/database_file.h"
#include "pos_app/data/file_writes.h"
#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/platform/random_source.h"
#include "pos_app/platform/secret_text.h"
#include "pos_app/platform/secure_store.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace pos::app {
namespace {

constexpr std::size_t keyBytes = 32;

const char* const failureNames[] = {"keyMissing", "unreadable", "newerSchema", "corrupt",
                                    "migrationFailed"};

std::string textForm(DatabaseOpenFailure failure, const std::optional<std::string>& detail)
{
    std::string text = "DatabaseOpenException(";
    text += failureName(failure);
    if (detail)
        text += ": " + *detail;
    return text + ")";
}

DatabaseOpenException unreadable(std::string detail)
{
    return DatabaseOpenException(DatabaseOpenFailure::unreadable, std::move(detail));
}

// 64 lower-case hexadecimal digits: what the first start made.
bool isWellFormedKey(std::string_view key)
{
    return key.size() == 2 * keyBytes && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void requireWellFormedKey(std::string_view key)
{
    if (!isWellFormedKey(key))
        throw unreadable("the stored database key is not 64 lower-case hexadecimal digits");
}

SecretText newKey()
{
    std::array<std::uint8_t, keyBytes> bytes{};
    secureRandom()(bytes);
    static constexpr char digits[] = "0123456789abcdef";
    std::string key(2 * keyBytes, '0'); // its final size: it never moves while being written
    for (std::size_t i = 0; i < keyBytes; ++i) {
        key[2 * i] = digits[bytes[i] >> 4];
        key[2 * i + 1] = digits[bytes[i] & 0x0f];
    }
    wipeBytes(bytes.data(), bytes.size());
    return SecretText(std::move(key));
}

int hexValue(char digit)
{
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

// The stored key, or a new one stored before anything else happens. A file
// without its key is refused before anything near it is touched.
QCoro::Task<SecretText> keyFor(const DatabaseFile& database, SecureStore& secrets)
{
    if (std::optional<std::string> stored = co_await secrets.read(databaseKeySecret)) {
        SecretText key(std::move(*stored));
        requireWellFormedKey(key.view());
        co_return key;
    }
    if (std::filesystem::exists(database.path()))
        throw DatabaseOpenException(DatabaseOpenFailure::keyMissing);
    SecretText key = newKey();
    co_await secrets.write(databaseKeySecret, std::string(key.view()));
    co_return key;
}

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::filesystem::filesystem_error("cannot read", file,
                                                std::make_error_code(std::errc::io_error));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string trimmed(const std::string& text)
{
    const char* const blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The database file becomes a copy of the backup again, durably.
void putBack(const DatabaseFile& database, const std::filesystem::path& backup,
             const FileWrites& files)
{
    database.removeWithSidecars(files);
    files.copyDurably(backup, database.path());
    files.syncDirectory(database.folder());
}

// Whatever stands at the marker's name goes, a folder included.
void removeMarker(const DatabaseFile& database, const FileWrites& files)
{
    files.removeAll(database.marker());
    files.syncDirectory(database.folder());
}

// The marker's text; none when it is no file that can be read (a folder, say).
std::optional<std::string> markerText(const std::filesystem::path& marker)
{
    if (!std::filesystem::is_regular_file(marker))
        return std::nullopt;
    try {
        return readText(marker);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// A marker left by a stopped process means the file may be half-migrated. Only a
// backup of this database, by its bare name, is ever copied over it; a marker that cannot be
// read names none.
void undoInterruptedMigration(const DatabaseFile& database, const LocalDatabase::Log& log,
                              const FileWrites& files)
{
    if (!std::filesystem::exists(database.marker()))
        return;
    const std::optional<std::string> text = markerText(database.marker());
    const std::optional<std::filesystem::path> backup =
        text ? database.backupNamed(trimmed(*text)) : std::nullopt;
    if (backup && std::filesystem::exists(*backup)) {
        putBack(database, *backup, files);
        log("database: an interrupted migration was undone from " + backup->filename().string());
    }
    removeMarker(database, files);
}

// Checks the file on a connection of its own and gives its schema version.
int check(const std::filesystem::path& file, std::string_view key)
{
    std::optional<SqliteConnection> connection;
    try {
        connection.emplace(SqliteConnection::open(file));
        LocalDatabase::configure(*connection, key);
        connection->firstInt64("SELECT count(*) FROM sqlite_master");
    } catch (const SqliteError& error) {
        throw unreadable(error.what());
    }
    // Only the first row: on a damaged encrypted file, reading on can raise an error instead
    // of reporting the damage.
    const std::optional<std::string> integrity = connection->firstText("PRAGMA integrity_check");
    if (integrity != "ok")
        throw DatabaseOpenException(DatabaseOpenFailure::corrupt, integrity.value_or(""));
    // The main file alone must hold every committed change before a backup copies it.
    connection->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return static_cast<int>(connection->firstInt64("PRAGMA user_version"));
}

// Refuses a file of a newer app; backs up a file that is about to be migrated and
// gives the backup.
std::optional<std::filesystem::path> backUpBeforeMigration(const DatabaseFile& database,
                                                           std::string_view key,
                                                           const LocalDatabase::Log& log,
                                                           const FileWrites& files)
{
    if (!std::filesystem::exists(database.path()))
        return std::nullopt;
    const int version = check(database.path(), key);
    if (version > currentSchemaVersion)
        throw DatabaseOpenException(DatabaseOpenFailure::newerSchema,
                                    "file " + std::to_string(version) + ", app " +
                                        std::to_string(currentSchemaVersion));
    if (version < DatabaseFile::oldestBackedUpVersion ||
        version > DatabaseFile::newestBackedUpVersion)
        return std::nullopt;
    const std::filesystem::path backup = database.backup(version);
    const std::filesystem::path temporary = DatabaseFile::temporaryCopy(backup);
    files.copyDurably(database.path(), temporary);
    files.rename(temporary, backup);
    files.syncDirectory(database.folder());
    const std::string backupName = backup.filename().string();
    files.writeDurably(database.marker(), backupName);
    files.syncDirectory(database.folder());
    log("database: migrating schema " + std::to_string(version) + " to " +
        std::to_string(currentSchemaVersion) + "; backup " + backupName);
    return backup;
}

std::string errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

std::string_view failureName(DatabaseOpenFailure failure)
{
    return failureNames[static_cast<int>(failure)];
}

DatabaseOpenException::DatabaseOpenException(DatabaseOpenFailure failure,
                                             std::optional<std::string> detail)
    : m_failure(failure), m_detail(std::move(detail)), m_text(textForm(m_failure, m_detail))
{
}

void LocalDatabase::configure(SqliteConnection& connection, std::string_view key)
{
    requireWellFormedKey(key);
    // The bytes the digits stand for, as "PRAGMA hexkey" would pass them, but without the key
    // in any SQL text.
    std::array<unsigned char, keyBytes> bytes{};
    for (std::size_t i = 0; i < keyBytes; ++i)
        bytes[i] = static_cast<unsigned char>(hexValue(key[2 * i]) << 4 | hexValue(key[2 * i + 1]));
    const int keyed = sqlite3_key_v2(connection.handle(), "main", bytes.data(), keyBytes);
    wipeBytes(bytes.data(), bytes.size());
    if (keyed != SQLITE_OK)
        throw unreadable("the database key was not taken");
    connection.exec("PRAGMA journal_mode = WAL");
    connection.exec("PRAGMA synchronous = FULL");
    connection.exec("PRAGMA busy_timeout = 5000");
}

QCoro::Task<std::unique_ptr<AppDatabase>> LocalDatabase::open(std::filesystem::path file,
                                                              SecureStore& secrets, Log log,
                                                              const FileWrites& files)
{
    const DatabaseFile database(std::move(file));
    // Shared with the connection's setup, which wipes it once the connection is keyed.
    const auto key = std::make_shared<SecretText>(co_await keyFor(database, secrets));
    files.createDirectories(database.folder());
    undoInterruptedMigration(database, log, files);
    const std::optional<std::filesystem::path> backup =
        backUpBeforeMigration(database, key->view(), log, files);

    auto opened =
        std::make_unique<AppDatabase>(database.path(), [key](SqliteConnection& connection) {
            configure(connection, key->view());
            key->wipe();
        });
    std::exception_ptr failure;
    try {
        // The first statement opens the connection, which creates or upgrades the schema.
        co_await opened->run(
            [](SqliteConnection& connection) { connection.firstInt64("SELECT 1"); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await opened->close();
        if (!backup)
            std::rethrow_exception(failure);
        const std::string error = errorText(failure);
        putBack(database, *backup, files);
        removeMarker(database, files);
        log("database: migration failed and the backup was put back: " + error);
        throw DatabaseOpenException(DatabaseOpenFailure::migrationFailed, error);
    }
    if (backup) {
        removeMarker(database, files);
        log("database: migration to schema " + std::to_string(currentSchemaVersion) + " done");
    }
    co_return opened;
}

} // namespace pos::app
