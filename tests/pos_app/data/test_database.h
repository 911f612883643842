#pragma once

#include "pos_app/data/database.h"
#include "pos_app/data/local_database.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace pos::app::testing {

// Runs the event loop until the task is done and gives its result or throws its exception.
template <class T>
T await(QCoro::Task<T>&& task)
{
    return pos::test::awaitTask(std::move(task));
}

// The connection set-up the app uses, with a fixed test key.
inline void configureWithTestKey(SqliteConnection& connection)
{
    LocalDatabase::configure(connection, std::string(64, 'a'));
}

// Opens a raw connection to a test file with the test key, for fixtures and checks.
inline SqliteConnection openRaw(const std::filesystem::path& file)
{
    auto connection = SqliteConnection::open(file);
    configureWithTestKey(connection);
    return connection;
}

// A temporary folder with one database file in it.
class DatabaseFolder {
public:
    std::filesystem::path file(const std::string& name = "vantaro.db") const
    {
        return std::filesystem::path(m_dir.path().toStdString()) / name;
    }
    std::unique_ptr<AppDatabase> open(const std::string& name = "vantaro.db",
                                      SchemaHooks hooks = {}) const
    {
        return std::make_unique<AppDatabase>(file(name), configureWithTestKey, std::move(hooks));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace pos::app::testing
