#pragma once

#include "pos_app/data/database.h"

#include <QEventLoop>
#include <QTemporaryDir>

#include <exception>
#include <optional>

#include <memory>
#include <string>

namespace pos::app::testing {

// Runs the event loop until the task is done and gives its result or throws its exception.
// (QCoro 0.8's waitFor never returns when the task throws.)
template <class T>
T await(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The connection set-up the app uses, with a fixed test key.
inline void configureWithTestKey(SqliteConnection& connection)
{
    connection.exec("PRAGMA hexkey = '" + std::string(64, 'a') + "'");
    connection.exec("PRAGMA journal_mode = WAL");
    connection.exec("PRAGMA synchronous = FULL");
    connection.exec("PRAGMA busy_timeout = 5000");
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
    std::unique_ptr<AppDatabase> open(const std::string& name = "vantaro.db", SchemaHooks hooks = {}) const
    {
        return std::make_unique<AppDatabase>(file(name), configureWithTestKey, std::move(hooks));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace pos::app::testing
