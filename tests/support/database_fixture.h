// The database test fixture: a real encrypted database file in a temporary folder.
#pragma once

#include "pos_app/data/database.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_core/json.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pos::test {

// The connection set-up the app uses, with a fixed test key.
void configureWithTestKey(app::SqliteConnection& connection);

// Opens a raw connection to a test file with the test key, for fixtures and checks.
app::SqliteConnection openRaw(const std::filesystem::path& file);

// A temporary folder for database files, deleted with them.
class DatabaseFolder {
public:
    std::filesystem::path file(const std::string& name = "vantaro.db") const;
    // A database on the named file with the test key; nothing is opened before its first job.
    std::unique_ptr<app::AppDatabase> open(const std::string& name = "vantaro.db",
                                           app::SchemaHooks hooks = {}) const;

private:
    QTemporaryDir m_dir;
};

// A real encrypted database file in a temporary folder, closed at the end of the test.
class DatabaseTest : public ::testing::Test {
protected:
    ~DatabaseTest() override;

    app::AppDatabase& db() { return *m_database; }
    const DatabaseFolder& folder() const { return m_folder; }

    // Runs fn(SqliteConnection&) on the worker and waits for its result.
    template <class F>
    auto read(F fn)
    {
        return awaitTask(m_database->run(std::move(fn)));
    }
    // Runs fn in one transaction and waits for its result.
    template <class F>
    auto write(F fn)
    {
        return awaitTask(m_database->transaction(std::move(fn)));
    }
    // Closes the database and opens the same file again, as a restart of the program does.
    void reopen();

    // A device value's stored text, read with plain SQL.
    std::optional<std::string> storedText(std::string_view key);
    // A device value's stored JSON, null when there is none.
    Json storedJson(std::string_view key);

private:
    DatabaseFolder m_folder;
    std::unique_ptr<app::AppDatabase> m_database = m_folder.open();
};

} // namespace pos::test
