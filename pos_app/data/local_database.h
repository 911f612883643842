// Opening the till's encrypted database: refusing a file it must not touch and backing a
// file up before migrating it, restoring it when the migration fails.
#pragma once

#include "pos_app/data/file_writes.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class AppDatabase;
class SecureStore;
class SqliteConnection;

// Why the till's database was not opened, in this declared order.
enum class DatabaseOpenFailure { keyMissing, unreadable, newerSchema, corrupt, migrationFailed };

std::string_view failureName(DatabaseOpenFailure failure);

// The database was refused; its file was left as it was, or put back from its backup.
// what() is the text form: "DatabaseOpenException(newerSchema: file 6, app 5)".
class DatabaseOpenException : public std::exception {
public:
    explicit DatabaseOpenException(DatabaseOpenFailure failure,
                                   std::optional<std::string> detail = std::nullopt);

    DatabaseOpenFailure failure() const { return m_failure; }
    const std::optional<std::string>& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    DatabaseOpenFailure m_failure;
    std::optional<std::string> m_detail;
    std::string m_text;
};

// Opens the till's encrypted database safely: checks an existing file before anything touches
// it, and takes a durable backup before a schema migration, putting it back when the migration
// fails or was interrupted.
class LocalDatabase {
public:
    using Log = std::function<void(std::string_view line)>;

    // The open database, or DatabaseOpenException; other errors (secure store, file system,
    // the first statement of a file that needed no backup) are passed on unchanged. The key is
    // the secret databaseKeySecret; secrets and files must outlive the returned task. files
    // makes the backup, the marker and their removals.
    static QCoro::Task<std::unique_ptr<AppDatabase>>
    open(std::filesystem::path file, SecureStore& secrets, Log log,
         const FileWrites& files = FileWrites::disk());

    // The statements every connection to the database starts with: the key first, then the
    // journal, sync and busy settings. Refuses (unreadable) a key that is not 64 lower-case
    // hexadecimal digits, without naming it.
    static void configure(SqliteConnection& connection, std::string_view key);
};

} // namespace pos::app
