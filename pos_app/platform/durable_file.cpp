/*
 * Writes, appends and copies files through POSIX descriptors and calls fsync before reporting
 * success, and creates folders level by level with their parents flushed too. The work runs
 * through OpenFile: on success its user calls sync and then close, so that errors of both are
 * reported, while on an exception the destructor closes the descriptor silently. Failed system
 * calls surface as filesystem_error with the path and the errno value.
 */
#include "pos_app/platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace pos::app {
namespace {

constexpr std::size_t copyBufferSize = 1024 * 1024;

// The default argument reads errno at the call, before building the exception can change it.
[[noreturn]] void failOn(const char* what, const std::filesystem::path& file, int error = errno)
{
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(error, std::system_category()));
}

// An open file descriptor, closed when destroyed.
class OpenFile {
public:
    // O_CLOEXEC keeps programs started by this process from inheriting the descriptor. The mode
    // 0644 matters only when the file is created, and the umask can narrow it.
    OpenFile(const std::filesystem::path& path, int flags)
        : m_path(path), m_fd(::open(path.c_str(), flags | O_CLOEXEC, 0644))
    {
        if (m_fd < 0)
            failOn("cannot open", m_path);
    }
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { closeQuietly(); }

    // Bytes read, 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            // EINTR means a signal arrived before any data was read, so the read is simply
            // repeated.
            if (errno != EINTR)
                failOn("cannot read", m_path);
        }
    }

    void writeAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                failOn("cannot write", m_path);
            // write may take only part of the bytes: if 4 of 10 go out, the loop continues with
            // the remaining 6.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void sync()
    {
        if (::fsync(m_fd) != 0)
            failOn("cannot flush to disk", m_path);
    }

    // A failed close can mean a lost write, so it is reported.
    void close()
    {
        // The descriptor is given up before the result is known, so the destructor does not close
        // it again after a failure; its number may by then belong to another file.
        if (::close(std::exchange(m_fd, -1)) != 0)
            failOn("cannot close", m_path);
    }

private:
    void closeQuietly()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

    std::filesystem::path m_path;
    int m_fd;
};

void writeAndSync(const std::filesystem::path& file, int flags, std::string_view text)
{
    OpenFile target(file, O_WRONLY | O_CREAT | flags);
    target.writeAll(text);
    target.sync();
    target.close();
}

// The folders of the path that are missing, innermost first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> missing;
    std::filesystem::path level = folder.lexically_normal();
    // A trailing slash leaves an empty last component: "a/b/" has no file name, and its parent
    // path is "a/b", the folder meant.
    if (!level.has_filename())
        level = level.parent_path();
    while (!level.empty() && !std::filesystem::exists(level)) {
        missing.push_back(level);
        // A root is its own parent, so without this stop a root that does not exist would loop
        // forever.
        if (level == level.parent_path())
            break;
        level = level.parent_path();
    }
    return missing;
}

} // namespace

void durableCopy(const std::filesystem::path& source, const std::filesystem::path& target)
{
    OpenFile from(source, O_RDONLY);
    // Opening truncates the target, so the source is opened first: if it is missing, the target
    // keeps its content.
    OpenFile to(target, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<char> buffer(copyBufferSize);
    while (const std::size_t got = from.read(buffer.data(), buffer.size()))
        to.writeAll(std::string_view(buffer.data(), got));
    to.sync();
    to.close();
}

void writeDurably(const std::filesystem::path& file, std::string_view text)
{
    writeAndSync(file, O_TRUNC, text);
}

void appendDurably(const std::filesystem::path& file, std::string_view text)
{
    writeAndSync(file, O_APPEND, text);
}

void syncDirectory(const std::filesystem::path& folder)
{
    // O_DIRECTORY makes the open fail when the path is not a folder.
    OpenFile directory(folder, O_RDONLY | O_DIRECTORY);
    directory.sync();
    directory.close();
}

void createDirectoriesDurably(const std::filesystem::path& folder)
{
    if (folder.empty())
        throw std::filesystem::filesystem_error("No folder is named", folder,
                                                std::make_error_code(std::errc::invalid_argument));
    const std::vector<std::filesystem::path> missing = missingFolders(folder);
    // Walked backwards, outermost first, because create_directory needs an existing parent: for
    // "/data/a/b" with only "/data" present, "a" is made before "b".
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        std::filesystem::create_directory(*level);
        const std::filesystem::path parent = level->parent_path();
        // A new folder's entry is stored in its parent, so the parent is what gets flushed. A
        // single relative name such as "logs" has an empty parent path, which stands for the
        // current folder.
        syncDirectory(parent.empty() ? "." : parent);
    }
    // A file in its place "exists" too: the caller would go on to write into a folder that is
    // not there.
    if (!std::filesystem::is_directory(folder))
        throw std::filesystem::filesystem_error("Not a folder", folder,
                                                std::make_error_code(std::errc::not_a_directory));
}

} // namespace pos::app
