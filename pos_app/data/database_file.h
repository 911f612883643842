// Where the database file lives and the names of the files around it (side files, the
// migration marker, the backups), so the open and the restart agree on them.
#pragma once

#include "pos_app/data/file_writes.h"
#include "pos_app/data/schema.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace pos::app {

// The database file "vantaro.db" in the data folder; not created here.
std::filesystem::path localDatabaseFile();

// The database file and the files named after it: SQLite's side files, the migration marker
// and the pre-migration backups.
class DatabaseFile {
public:
    // Every older schema is migrated, so every older schema is backed up first.
    static constexpr int oldestBackedUpVersion = 1;
    static constexpr int newestBackedUpVersion = currentSchemaVersion - 1;

    explicit DatabaseFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path folder() const { return m_path.parent_path(); }
    std::filesystem::path marker() const { return withSuffix(".migrating"); }
    std::filesystem::path backup(int oldVersion) const;
    static std::filesystem::path temporaryCopy(const std::filesystem::path& backup);

    // The backup that a marker's text names, when that text is exactly the bare file name of a
    // backup of this database (a schema older than the current one); none for anything else.
    std::optional<std::filesystem::path> backupNamed(std::string_view name) const;

    // Deletes the database file and its "-wal" and "-shm" side files, those that exist.
    void removeWithSidecars(const FileWrites& files = FileWrites::disk()) const;

private:
    std::filesystem::path withSuffix(std::string_view suffix) const;

    std::filesystem::path m_path;
};

} // namespace pos::app
