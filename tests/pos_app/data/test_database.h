#pragma once

#include "pos_app/data/database.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace pos::app::testing {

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
