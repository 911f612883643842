// The database file's place in the data folder and the names of its side files, marker and backups.
#include "pos_app/data/database_file.h"

#include "pos_app/platform/data_folder.h"

#include <string>

namespace pos::app {

std::filesystem::path localDatabaseFile()
{
    return localDataDirectory() / "vantaro.db";
}

std::filesystem::path DatabaseFile::withSuffix(std::string_view suffix) const
{
    // += adds the text straight onto the file name, while / would make it a child of the path; the
    // copy is needed because += changes its left side.
    return std::filesystem::path(m_path) += suffix;
}

std::filesystem::path DatabaseFile::backup(int oldVersion) const
{
    return withSuffix(".v" + std::to_string(oldVersion) + ".bak");
}

std::filesystem::path DatabaseFile::temporaryCopy(const std::filesystem::path& backup)
{
    // The ending follows the whole backup name, as in "vantaro.db.v3.bak.tmp" for version 3, so
    // backupNamed() never takes an unfinished copy for a backup.
    return std::filesystem::path(backup) += ".tmp";
}

std::optional<std::filesystem::path> DatabaseFile::backupNamed(std::string_view name) const
{
    // The name is only compared, never joined to a folder, so text with folder parts matches
    // nothing and the result is always a path built from m_path.
    for (int version = oldestBackedUpVersion; version <= newestBackedUpVersion; ++version) {
        std::filesystem::path candidate = backup(version);
        if (name == candidate.filename().string())
            return candidate;
    }
    return std::nullopt;
}

void DatabaseFile::removeWithSidecars(const FileWrites& files) const
{
    for (const char* suffix : {"", "-wal", "-shm"})
        files.remove(withSuffix(suffix));
}

} // namespace pos::app
