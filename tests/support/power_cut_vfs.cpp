#include "tests/support/power_cut_vfs.h"

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos::test {
namespace {

constexpr std::int64_t sectorSize = 512;

// What one write or truncation since the file's last sync replaced.
struct Overwritten {
    std::int64_t offset = 0;
    std::int64_t length = 0;     // bytes the call wrote, or removed
    std::string before;          // the bytes that stood there, up to the old end of the file
    std::int64_t sizeBefore = 0; // the file's size before the call
};

struct FileHistory {
    std::vector<Overwritten> unsynced;
    bool createdUnsynced = false; // created since the power came on, and never synced
};

struct Handle {
    sqlite3_file* real = nullptr;
    std::string path;               // empty for the engine's nameless temporary files
    std::atomic<bool> dead = false; // open when the power went
};

// What the engine allocates for a file: its own header first.
struct PowerCutFile {
    sqlite3_file base;
    Handle* handle;
};

struct State {
    std::mutex mutex;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    std::map<std::string, FileHistory> files;
    std::set<Handle*> open;
    std::int64_t writes = 0;
    std::int64_t cutAt = 0; // 0: not armed
    std::uint32_t seed = 0;
    bool cut = false;
};

State& state()
{
    static State instance;
    return instance;
}

Handle& handleOf(sqlite3_file* file)
{
    return *reinterpret_cast<PowerCutFile*>(file)->handle;
}

bool isDead(sqlite3_file* file)
{
    return handleOf(file).dead;
}

sqlite3_file* realOf(sqlite3_file* file)
{
    return handleOf(file).real;
}

std::int64_t fileSize(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    return size;
}

Overwritten captureBefore(sqlite3_file* real, std::int64_t offset, std::int64_t length)
{
    Overwritten record{
        .offset = offset, .length = length, .before = {}, .sizeBefore = fileSize(real)};
    const std::int64_t kept = std::clamp<std::int64_t>(record.sizeBefore - offset, 0, length);
    record.before.resize(static_cast<std::size_t>(kept));
    if (kept > 0)
        real->pMethods->xRead(real, record.before.data(), static_cast<int>(kept), offset);
    return record;
}

// Puts back [from, to) of one overwritten range: the old bytes, zeros past the old end.
void putBack(int fd, const Overwritten& record, std::int64_t from, std::int64_t to)
{
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    const std::int64_t oldEnd = record.offset + static_cast<std::int64_t>(record.before.size());
    if (from < oldEnd)
        std::copy_n(record.before.begin() + (from - record.offset), std::min(to, oldEnd) - from,
                    bytes.begin());
    if (::pwrite(fd, bytes.data(), bytes.size(), from) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("power cut: cannot undo a write");
}

// Undoes the unsynced calls on one file, newest first: all of them, or each sector that the
// random choice loses.
void loseUnsynced(const std::string& path, const FileHistory& history, bool torn,
                  std::mt19937& random)
{
    if (history.createdUnsynced) {
        std::filesystem::remove(path);
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return; // deleted since
    for (auto record = history.unsynced.rbegin(); record != history.unsynced.rend(); ++record) {
        if (!torn) {
            putBack(fd, *record, record->offset, record->offset + record->length);
            if (::ftruncate(fd, record->sizeBefore) != 0)
                throw std::runtime_error("power cut: cannot undo a size change");
            continue;
        }
        const std::int64_t end = record->offset + record->length;
        for (std::int64_t sector = record->offset / sectorSize * sectorSize; sector < end;
             sector += sectorSize) {
            if (random() % 2 == 0)
                putBack(fd, *record, std::max(sector, record->offset),
                        std::min(sector + sectorSize, end));
        }
    }
    ::fsync(fd);
    ::close(fd);
}

// Called with the mutex held.
void cutLocked(State& s)
{
    std::mt19937 random(s.seed);
    const bool torn = random() % 2 == 0;
    for (const auto& [path, history] : s.files)
        loseUnsynced(path, history, torn, random);
    for (Handle* handle : s.open)
        handle->dead = true;
    s.files.clear();
    s.cut = true;
    s.cutAt = 0;
}

// --- the file's methods -------------------------------------------------------------------

int fileClose(sqlite3_file* file)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    Handle* own = &handleOf(file);
    const int rc = own->real->pMethods->xClose(own->real);
    const bool dead = own->dead;
    s.open.erase(own);
    sqlite3_free(own->real);
    delete own;
    return dead ? SQLITE_OK : rc;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    std::lock_guard lock(state().mutex);
    if (isDead(file))
        return SQLITE_IOERR_READ;
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (isDead(file))
        return SQLITE_IOERR_WRITE;
    Handle* own = &handleOf(file);
    if (!own->path.empty())
        s.files[own->path].unsynced.push_back(captureBefore(own->real, offset, amount));
    const int rc = own->real->pMethods->xWrite(own->real, buffer, amount, offset);
    if (++s.writes == s.cutAt) {
        cutLocked(s);
        return SQLITE_IOERR_WRITE;
    }
    return rc;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (isDead(file))
        return SQLITE_IOERR_TRUNCATE;
    Handle* own = &handleOf(file);
    const std::int64_t oldSize = fileSize(own->real);
    if (!own->path.empty() && size < oldSize)
        s.files[own->path].unsynced.push_back(captureBefore(own->real, size, oldSize - size));
    return own->real->pMethods->xTruncate(own->real, size);
}

int fileSync(sqlite3_file* file, int flags)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (isDead(file))
        return SQLITE_IOERR_FSYNC;
    Handle* own = &handleOf(file);
    const int rc = own->real->pMethods->xSync(own->real, flags);
    if (rc == SQLITE_OK && !own->path.empty())
        s.files.erase(own->path);
    return rc;
}

int fileFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    std::lock_guard lock(state().mutex);
    if (isDead(file))
        return SQLITE_IOERR_FSTAT;
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int fileLock(sqlite3_file* file, int level)
{
    if (isDead(file))
        return SQLITE_IOERR_LOCK;
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

// Unlocking still works after the cut, so the engine can let go of its handles.
int fileUnlock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int fileCheckReservedLock(sqlite3_file* file, int* reserved)
{
    if (isDead(file))
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int fileControl(sqlite3_file* file, int op, void* argument)
{
    if (isDead(file))
        return SQLITE_IOERR;
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int fileSectorSize(sqlite3_file* file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int fileDeviceCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped)
{
    if (isDead(file))
        return SQLITE_IOERR_SHMMAP;
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, mapped);
}

int fileShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    if (isDead(file) && (flags & SQLITE_SHM_LOCK))
        return SQLITE_IOERR_SHMLOCK;
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

// Version 2: without the memory-mapped reads of version 3, every read comes through xRead.
const sqlite3_io_methods fileMethods = {
    2,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileFileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,
    nullptr,
};

// --- the file system's methods ------------------------------------------------------------

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto* own = reinterpret_cast<PowerCutFile*>(file);
    own->base.pMethods = nullptr;
    if (s.cut)
        return SQLITE_IOERR; // the power is off
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(s.real->szOsFile));
    if (!real)
        return SQLITE_NOMEM;
    const bool existed = name && std::filesystem::exists(name);
    const int rc = s.real->xOpen(s.real, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods)
            real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc;
    }
    auto* handle = new Handle{.real = real, .path = name ? name : ""};
    own->handle = handle;
    own->base.pMethods = &fileMethods;
    s.open.insert(handle);
    if (name && !existed)
        s.files[name].createdUnsynced = true;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.cut)
        return SQLITE_IOERR_DELETE;
    s.files.erase(name);
    return s.real->xDelete(s.real, name, syncFolder);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return state().real->xAccess(state().real, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return state().real->xFullPathname(state().real, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return state().real->xDlOpen(state().real, name);
}

void vfsDlError(sqlite3_vfs*, int size, char* message)
{
    state().real->xDlError(state().real, size, message);
}

void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return state().real->xDlSym(state().real, library, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* library)
{
    state().real->xDlClose(state().real, library);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return state().real->xRandomness(state().real, size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds)
{
    return state().real->xSleep(state().real, microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* now)
{
    return state().real->xCurrentTime(state().real, now);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* message)
{
    return state().real->xGetLastError(state().real, size, message);
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return state().real->xCurrentTimeInt64(state().real, now);
}

} // namespace

PowerCutVfs& PowerCutVfs::install()
{
    static PowerCutVfs instance = [] {
        State& s = state();
        sqlite3_initialize();
        s.real = sqlite3_vfs_find(nullptr);
        if (!s.real || s.real->iVersion < 2)
            throw std::runtime_error("power cut: no default file system to wrap");
        s.vfs.iVersion = 2;
        s.vfs.szOsFile = sizeof(PowerCutFile);
        s.vfs.mxPathname = s.real->mxPathname;
        s.vfs.zName = name;
        s.vfs.xOpen = vfsOpen;
        s.vfs.xDelete = vfsDelete;
        s.vfs.xAccess = vfsAccess;
        s.vfs.xFullPathname = vfsFullPathname;
        s.vfs.xDlOpen = vfsDlOpen;
        s.vfs.xDlError = vfsDlError;
        s.vfs.xDlSym = vfsDlSym;
        s.vfs.xDlClose = vfsDlClose;
        s.vfs.xRandomness = vfsRandomness;
        s.vfs.xSleep = vfsSleep;
        s.vfs.xCurrentTime = vfsCurrentTime;
        s.vfs.xGetLastError = vfsGetLastError;
        s.vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        if (sqlite3_vfs_register(&s.vfs, 1) != SQLITE_OK)
            throw std::runtime_error("power cut: cannot register the file system");
        return PowerCutVfs();
    }();
    return instance;
}

void PowerCutVfs::cutAfterWrite(std::int64_t n, std::uint32_t seed)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.cutAt = s.writes + n;
    s.seed = seed;
}

void PowerCutVfs::cut(std::uint32_t seed)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.seed = seed;
    cutLocked(s);
}

bool PowerCutVfs::isCut() const
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.cut;
}

std::int64_t PowerCutVfs::writes() const
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.writes;
}

void PowerCutVfs::restore()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (std::any_of(s.open.begin(), s.open.end(), [](const Handle* h) { return h->dead.load(); }))
        throw std::logic_error("power cut: a handle open at the cut is still open");
    s.files.clear();
    s.writes = 0;
    s.cutAt = 0;
    s.cut = false;
}

} // namespace pos::test
