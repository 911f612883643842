// The database test fixture.
#include "tests/support/database_fixture.h"

#include "pos_app/data/local_database.h"

#include <nlohmann/json.hpp>

namespace pos::test {

using app::AppDatabase;
using app::SqliteConnection;

void configureWithTestKey(SqliteConnection& connection)
{
    // The key is the same for every connection, so openRaw can read a file that an AppDatabase
    // wrote, and reopen can read what was stored before it.
    app::LocalDatabase::configure(connection, std::string(64, 'a'));
}

SqliteConnection openRaw(const std::filesystem::path& file)
{
    auto connection = SqliteConnection::open(file);
    configureWithTestKey(connection);
    return connection;
}

std::filesystem::path DatabaseFolder::file(const std::string& name) const
{
    // Only joins the path; the file need not exist yet.
    return std::filesystem::path(m_dir.path().toStdString()) / name;
}

std::unique_ptr<AppDatabase> DatabaseFolder::open(const std::string& name,
                                                  app::SchemaHooks hooks) const
{
    return std::make_unique<AppDatabase>(file(name), configureWithTestKey, std::move(hooks));
}

// Waited for with awaitTask: QCoro::waitFor never returns when the awaited task throws, which
// would hang the whole test binary instead of failing one test.
DatabaseTest::~DatabaseTest()
{
    try {
        // Closing here, in the destructor's body, comes before the members go. They are destroyed
        // in reverse order of declaration, m_database first and m_folder last, so the folder is
        // removed after the database has let go of its file.
        awaitTask(m_database->close());
    } catch (const std::exception& error) {
        // An exception leaving a destructor would end the whole process, so it is turned into a
        // failure of this test.
        ADD_FAILURE() << "closing the test database failed: " << error.what();
    }
}

void DatabaseTest::reopen()
{
    // The old connection must be closed before the next line replaces the object that holds it.
    awaitTask(m_database->close());
    m_database = m_folder.open();
}

std::optional<std::string> DatabaseTest::storedText(std::string_view key)
{
    // The key is copied into the function because that runs on the worker, while the caller's
    // string_view owns no text.
    return read(
        [key = std::string(key)](SqliteConnection& connection) -> std::optional<std::string> {
            auto statement = connection.prepare("SELECT value FROM device_values WHERE key = ?");
            statement.bind(1, key);
            if (!statement.step())
                return std::nullopt;
            return statement.text(0);
        });
}

Json DatabaseTest::storedJson(std::string_view key)
{
    const auto text = storedText(key);
    // A missing row gives a null Json, and so does a stored text of "null"; use storedText to tell
    // the two apart.
    return text ? Json::parse(*text) : Json();
}

} // namespace pos::test
