// Moving the database aside and forgetting the device token.
#include "pos_app/device/till_restart.h"

#include "pos_app/data/database.h"

#include <string>
#include <system_error>
#include <vector>

namespace pos::app {

namespace fs = std::filesystem;

namespace {

std::int64_t unsentRecords(SqliteConnection& connection)
{
    return connection.firstInt64(
        "SELECT count(*) FROM outbox WHERE state IN ('pending', 'syncing', 'failed')");
}

// Folds the write-ahead log into the main file, so the moved database is whole in one file.
void checkpoint(SqliteConnection& connection)
{
    auto statement = connection.prepare("PRAGMA wal_checkpoint(TRUNCATE)");
    if (statement.step() && statement.int64(0) != 0)
        throw std::runtime_error("The database is busy; its log could not be folded in");
}

bool namedAfter(const std::string& name, const std::string& databaseName)
{
    return name == databaseName || name.starts_with(databaseName + "-") ||
        name.starts_with(databaseName + ".");
}

std::vector<fs::path> filesNamedAfter(const fs::path& databaseFile)
{
    const std::string databaseName = databaseFile.filename().string();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(databaseFile.parent_path()))
        if (entry.is_regular_file() && namedAfter(entry.path().filename().string(), databaseName))
            files.push_back(entry.path());
    return files;
}

// Moves every file into the folder, or none: after a failure the files already moved go back
// where they were and the folder is removed again when empty.
void moveAll(const std::vector<fs::path>& files, const fs::path& folder,
             const SetUpAgainHooks& hooks)
{
    std::vector<fs::path> moved;
    try {
        for (const fs::path& file : files) {
            if (hooks.beforeMove)
                hooks.beforeMove(file);
            fs::rename(file, folder / file.filename());
            moved.push_back(file);
        }
    } catch (...) {
        for (auto file = moved.rbegin(); file != moved.rend(); ++file) {
            std::error_code ignored;
            fs::rename(folder / file->filename(), *file, ignored);
        }
        std::error_code ignored;
        fs::remove(folder, ignored);
        throw;
    }
}

// A new, empty folder "previous-YYYYMMDD-HHMMSS" beside the database, with "-2", "-3" ...
// added while that name is taken: a second set-up within the same second must never put its
// files into the first one's folder.
fs::path newKeptFolder(const fs::path& databaseFile, const QDateTime& localNow)
{
    const std::string stamped =
        "previous-" + localNow.toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    for (int counter = 1;; ++counter) {
        const fs::path folder = databaseFile.parent_path() /
            (counter == 1 ? stamped : stamped + "-" + std::to_string(counter));
        if (!fs::exists(fs::symlink_status(folder)) && fs::create_directory(folder))
            return folder;
    }
}

} // namespace

TillHasUnsentRecords::TillHasUnsentRecords(std::int64_t count)
    : std::runtime_error("The till has " + std::to_string(count) + " unsent records"),
      m_count(count)
{
}

QCoro::Task<KeptTillData> setUpTillAgain(fs::path databaseFile, AppDatabase& database,
                                         DeviceTokenStore& tokens, UnsentRecords unsent,
                                         QDateTime localNow, SetUpAgainHooks hooks)
{
    const std::int64_t unsentCount = co_await database.run(unsentRecords);
    if (unsentCount > 0 && unsent == UnsentRecords::refuse)
        throw TillHasUnsentRecords(unsentCount);
    co_await database.run(checkpoint);
    co_await database.close();
    const fs::path folder = newKeptFolder(databaseFile, localNow);
    moveAll(filesNamedAfter(databaseFile), folder, hooks);
    co_await tokens.remove();
    KeptTillData kept{folder, unsentCount};
    co_return kept;
}

} // namespace pos::app
