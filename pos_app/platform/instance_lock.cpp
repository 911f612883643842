// The single-instance lock on a file in the data folder.
#include "pos_app/platform/instance_lock.h"

#include "pos_app/platform/durable_file.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <system_error>
#include <vector>

namespace pos::app {
namespace {

[[noreturn]] void unavailable(const std::filesystem::path& dataFolder)
{
    throw InstanceLockUnavailable("The instance lock could not be opened: " + dataFolder.string());
}

#ifdef Q_OS_WIN

// Held handles are never closed: the system closes them when the process ends.
std::vector<HANDLE>& held()
{
    static std::vector<HANDLE> handles;
    return handles;
}

// Another copy keeps the file open without sharing writes, so our open fails while the probe
// that asks for reading only succeeds.
bool lockFile(const std::filesystem::path& file, const std::filesystem::path& dataFolder)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        held().push_back(handle);
        return true;
    }
    const HANDLE probe = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        unavailable(dataFolder);
    CloseHandle(probe);
    return false;
}

#else

std::vector<int>& held()
{
    static std::vector<int> descriptors;
    return descriptors;
}

// O_CLOEXEC: a program started from the till (a browser through xdg-open) must not inherit the
// lock and keep the next start from taking it after the till has ended.
bool lockFile(const std::filesystem::path& file, const std::filesystem::path& dataFolder)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        unavailable(dataFolder);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held().push_back(fd);
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return false;
    unavailable(dataFolder);
}

#endif

} // namespace

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& dataFolder)
{
    try {
        createDirectoriesDurably(dataFolder);
    } catch (const std::filesystem::filesystem_error&) {
        // A folder that cannot be made fails the open below.
    }
    if (!lockFile(dataFolder / fileName, dataFolder))
        return std::nullopt;
    return InstanceLock();
}

} // namespace pos::app
