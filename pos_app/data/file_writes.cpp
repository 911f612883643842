// The file operations on the real disk, through the platform's durable writes.
#include "pos_app/data/file_writes.h"

#include "pos_app/platform/durable_file.h"

namespace pos::app {
namespace {

// Holds no state, so one shared instance can serve every caller.
class DiskFileWrites : public FileWrites {
public:
    void copyDurably(const std::filesystem::path& source,
                     const std::filesystem::path& target) const override
    {
        durableCopy(source, target);
    }
    void writeDurably(const std::filesystem::path& file, std::string_view text) const override
    {
        // The app:: is needed: a plain writeDurably would find this member first and call itself
        // without end. syncDirectory() below needs it for the same reason.
        app::writeDurably(file, text);
    }
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) const override
    {
        std::filesystem::rename(from, to);
    }
    // The overload without an error_code throws on failure; its false result for a missing file is
    // ignored, since absence is no error here.
    void remove(const std::filesystem::path& path) const override { std::filesystem::remove(path); }
    void removeAll(const std::filesystem::path& path) const override
    {
        std::filesystem::remove_all(path);
    }
    void syncDirectory(const std::filesystem::path& folder) const override
    {
        app::syncDirectory(folder);
    }
    void createDirectories(const std::filesystem::path& folder) const override
    {
        createDirectoriesDurably(folder);
    }
};

} // namespace

const FileWrites& FileWrites::disk()
{
    // Built on the first call, which C++ makes safe between threads.
    static const DiskFileWrites instance;
    return instance;
}

} // namespace pos::app
