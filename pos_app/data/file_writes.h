// The durable file operations the database's open needs, behind an interface so tests can
// cut the power in the middle of them.
#pragma once

#include <filesystem>
#include <string_view>

namespace pos::app {

// The file writes the database's open makes beside the engine: the data folder, the backup's
// copy and rename, the migration marker, the removals and the folder syncs. The open takes them
// from here so a test can run them on a disk that loses power; the program runs them on its own
// disk.
class FileWrites {
public:
    virtual ~FileWrites() = default;

    // The real file system; failures throw std::filesystem::filesystem_error naming the file.
    static const FileWrites& disk();

    // Copies source into target (created, or truncated when present) and forces it to disk.
    virtual void copyDurably(const std::filesystem::path& source,
                             const std::filesystem::path& target) const = 0;
    // Makes file hold exactly text and forces it to disk.
    virtual void writeDurably(const std::filesystem::path& file, std::string_view text) const = 0;
    // Moves from to the name to, replacing a file of that name.
    virtual void rename(const std::filesystem::path& from,
                        const std::filesystem::path& to) const = 0;
    // Deletes the file, or the empty folder, at path; nothing when there is none.
    virtual void remove(const std::filesystem::path& path) const = 0;
    // Deletes whatever stands at path, a folder with its contents included.
    virtual void removeAll(const std::filesystem::path& path) const = 0;
    // Forces the folder's entries (new, renamed or deleted names) to disk.
    virtual void syncDirectory(const std::filesystem::path& folder) const = 0;
    // Creates the folder and the missing folders above it, each forced into its parent's
    // entries before anything is made in it.
    virtual void createDirectories(const std::filesystem::path& folder) const = 0;
};

} // namespace pos::app
