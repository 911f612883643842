#include "tests/support/power_cut_vfs.h"

#include "pos_app/data/file_writes.h"

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

constexpr std::int64_t sectorSize = 512;
constexpr std::size_t copyBufferSize = 1024 * 1024;

// What one write or truncation since the file's last sync replaced.
struct Overwritten {
    std::int64_t offset = 0;
    std::int64_t length = 0;     // bytes the call wrote, or removed
    std::string before;          // the bytes that stood there, up to the old end of the file
    std::int64_t sizeBefore = 0; // the file's size before the call
};

// A name made (a file's or a folder's), removed or renamed since its folder's last sync.
struct NameChange {
    enum class Kind { made, removed, renamed };
    Kind kind;
    std::string name; // the name made or removed, or renamed to
    std::string from; // renamed: the name before
    std::string kept; // where the file the change took from its name is kept, to bring it back
};

struct Handle {
    sqlite3_file* real = nullptr;
    std::string path;               // empty for the engine's nameless temporary files
    bool syncsFolder = false;       // a new journal or WAL: its first sync syncs its folder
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
    std::map<std::string, std::vector<Overwritten>> unsynced; // by the file's present name
    std::vector<NameChange> names;                            // oldest first
    std::set<Handle*> open;
    std::int64_t writes = 0;
    std::int64_t cutAt = 0; // 0: not armed
    std::int64_t keptFiles = 0;
    std::vector<std::int64_t> besideEngine; // the numbers of the writes made through files()
    std::filesystem::path watched;          // where folders made elsewhere are looked for
    std::set<std::string> foldersAtPowerOn; // the folders under it when the power came on
    std::set<std::string> foldersMadeHere;  // made through files() since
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

// The name a file is known by here, whichever way a caller spells it.
std::string normal(const std::filesystem::path& path)
{
    return path.lexically_normal().string();
}

std::string folderOf(const std::string& path)
{
    return normal(std::filesystem::path(path).parent_path());
}

std::int64_t fileSize(sqlite3_file* real)
{
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    return size;
}

[[noreturn]] void failOn(const char* what, const std::filesystem::path& file)
{
    throw std::filesystem::filesystem_error(what, file, std::make_error_code(std::errc::io_error));
}

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        failOn("power cut: cannot read", file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What [offset, offset + length) of a file of the given size holds, read by read(buffer,
// length, offset).
template <class Read>
Overwritten captureBefore(std::int64_t size, std::int64_t offset, std::int64_t length, Read read)
{
    Overwritten record{.offset = offset, .length = length, .before = {}, .sizeBefore = size};
    const std::int64_t kept = std::clamp<std::int64_t>(size - offset, 0, length);
    record.before.resize(static_cast<std::size_t>(kept));
    if (kept > 0)
        read(record.before.data(), kept, offset);
    return record;
}

Overwritten captureBefore(sqlite3_file* real, std::int64_t offset, std::int64_t length)
{
    return captureBefore(fileSize(real), offset, length,
                         [real](char* to, std::int64_t amount, std::int64_t from) {
                             real->pMethods->xRead(real, to, static_cast<int>(amount), from);
                         });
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
void loseUnsynced(const std::string& path, const std::vector<Overwritten>& unsynced, bool torn,
                  std::mt19937& random)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return; // deleted since
    for (auto record = unsynced.rbegin(); record != unsynced.rend(); ++record) {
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

// The unsynced writes of a file follow it to its new name.
void moveHistory(State& s, const std::string& from, const std::string& to)
{
    s.unsynced.erase(to);
    if (auto node = s.unsynced.extract(from)) {
        node.key() = to;
        s.unsynced.insert(std::move(node));
    }
}

// Takes the file at path from its name, keeping it under a name of its own to bring back.
std::string keepAside(State& s, const std::string& path)
{
    std::string kept = path + ".powercut-kept-" + std::to_string(++s.keptFiles);
    std::filesystem::rename(path, kept);
    moveHistory(s, path, kept);
    return kept;
}

void forgetKept(State& s, const NameChange& change)
{
    if (change.kept.empty())
        return;
    std::filesystem::remove(change.kept);
    s.unsynced.erase(change.kept);
}

void undo(const NameChange& change)
{
    switch (change.kind) {
    case NameChange::Kind::made:
        std::filesystem::remove_all(change.name); // a folder takes what it holds with it
        break;
    case NameChange::Kind::removed:
        std::filesystem::rename(change.kept, change.name);
        break;
    case NameChange::Kind::renamed:
        std::filesystem::rename(change.name, change.from);
        if (!change.kept.empty())
            std::filesystem::rename(change.kept, change.name);
        break;
    }
}

// The folders under the watched one, itself included.
std::set<std::string> foldersUnder(const std::filesystem::path& root)
{
    std::set<std::string> folders;
    if (root.empty() || !std::filesystem::is_directory(root))
        return folders;
    folders.insert(normal(root));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_directory())
            folders.insert(normal(entry.path()));
    return folders;
}

// Folders made since the power came on by calls that are not this disk's (a plain
// create_directories, say) were never synced into their parents: the cut takes them.
void loseFoldersMadeElsewhere(State& s)
{
    for (const std::string& folder : foldersUnder(s.watched))
        if (!s.foldersAtPowerOn.contains(folder) && !s.foldersMadeHere.contains(folder))
            std::filesystem::remove_all(folder);
}

// The folder's name changes are on the disk from now on.
void syncFolderLocked(State& s, const std::string& folder)
{
    const auto inFolder = [&folder](const NameChange& change) {
        return folderOf(change.name) == folder;
    };
    for (const NameChange& change : s.names)
        if (inFolder(change))
            forgetKept(s, change);
    std::erase_if(s.names, inFolder);
}

// Everything so far is on the disk.
void settleLocked(State& s)
{
    for (const NameChange& change : s.names)
        forgetKept(s, change);
    s.names.clear();
    s.unsynced.clear();
    s.foldersAtPowerOn = foldersUnder(s.watched);
    s.foldersMadeHere.clear();
}

// Called with the mutex held.
void cutLocked(State& s)
{
    std::mt19937 random(s.seed);
    const bool torn = random() % 2 == 0;
    for (const auto& [path, unsynced] : s.unsynced)
        loseUnsynced(path, unsynced, torn, random);
    const std::size_t namesKept = random() % 2 == 0 ? 0 : random() % (s.names.size() + 1);
    while (s.names.size() > namesKept) {
        undo(s.names.back());
        s.names.pop_back();
    }
    loseFoldersMadeElsewhere(s);
    settleLocked(s);
    for (Handle* handle : s.open)
        handle->dead = true;
    s.cut = true;
    s.cutAt = 0;
}

// Counts a write that has been made; true when the power went with it.
bool countWrite(State& s)
{
    if (++s.writes != s.cutAt)
        return false;
    cutLocked(s);
    return true;
}

// Counts a write made through files().
bool countFileWrite(State& s)
{
    s.besideEngine.push_back(s.writes + 1);
    return countWrite(s);
}

// Removes the file at path, a write of its folder; true when the power went with it.
bool removeLocked(State& s, const std::string& path, bool (*count)(State&))
{
    if (std::filesystem::is_directory(path))
        throw std::logic_error("power cut: only files are modelled, not the folder " + path);
    s.names.push_back(
        {.kind = NameChange::Kind::removed, .name = path, .from = {}, .kept = keepAside(s, path)});
    return count(s);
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
        s.unsynced[own->path].push_back(captureBefore(own->real, offset, amount));
    const int rc = own->real->pMethods->xWrite(own->real, buffer, amount, offset);
    return countWrite(s) ? SQLITE_IOERR_WRITE : rc;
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
        s.unsynced[own->path].push_back(captureBefore(own->real, size, oldSize - size));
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
    if (rc != SQLITE_OK || own->path.empty())
        return rc;
    s.unsynced.erase(own->path);
    if (std::exchange(own->syncsFolder, false))
        syncFolderLocked(s, folderOf(own->path));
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

// The engine makes and removes the shared-memory index beside the file with calls of its own.
std::string shmOf(const Handle& handle)
{
    return handle.path + "-shm";
}

// Its bytes are never synced and do not matter (the first connection after a restart rebuilds
// the index from the WAL), but its name is a change of the folder like any other.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (isDead(file))
        return SQLITE_IOERR_SHMMAP;
    const Handle& own = handleOf(file);
    const bool existed = std::filesystem::exists(shmOf(own));
    const int rc = own.real->pMethods->xShmMap(own.real, region, size, extend, mapped);
    if (!existed && std::filesystem::exists(shmOf(own)))
        s.names.push_back(
            {.kind = NameChange::Kind::made, .name = shmOf(own), .from = {}, .kept = {}});
    return rc;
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

// The last connection to close removes the index; a cut may bring it back as it stood.
int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Handle& own = handleOf(file);
    const std::string shm = shmOf(own);
    const bool removes = deleteFlag && !own.dead; // nothing is removed with the power off
    const std::optional<std::string> before =
        removes && std::filesystem::exists(shm) ? std::optional(readAll(shm)) : std::nullopt;
    const int rc = own.real->pMethods->xShmUnmap(own.real, removes ? 1 : 0);
    if (before && !std::filesystem::exists(shm)) {
        std::string kept = shm + ".powercut-kept-" + std::to_string(++s.keptFiles);
        std::ofstream(kept, std::ios::binary) << *before;
        s.names.push_back(
            {.kind = NameChange::Kind::removed, .name = shm, .from = {}, .kept = std::move(kept)});
        countWrite(s);
    }
    return rc;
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
    // As the unix file system does: a journal or WAL opened to be created syncs its folder at
    // its first sync, whether it was there or not.
    constexpr int journals = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    auto* handle = new Handle{.real = real,
                              .path = name ? normal(name) : "",
                              .syncsFolder = (flags & journals) && (flags & SQLITE_OPEN_CREATE)};
    own->handle = handle;
    own->base.pMethods = &fileMethods;
    s.open.insert(handle);
    if (name && !existed)
        s.names.push_back(
            {.kind = NameChange::Kind::made, .name = handle->path, .from = {}, .kept = {}});
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.cut)
        return SQLITE_IOERR_DELETE;
    if (!std::filesystem::exists(name))
        return SQLITE_IOERR_DELETE_NOENT;
    if (removeLocked(s, normal(name), countWrite))
        return SQLITE_IOERR_DELETE;
    if (syncFolder)
        syncFolderLocked(s, folderOf(normal(name)));
    return SQLITE_OK;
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

// --- the file writes beside the engine ----------------------------------------------------

void requirePower(const State& s, const std::filesystem::path& file)
{
    if (s.cut)
        failOn("power cut: the power is off", file);
}

// An open file descriptor, closed when destroyed.
struct Descriptor {
    explicit Descriptor(const std::string& path)
        : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd < 0)
            failOn("power cut: cannot open", path);
    }
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() { ::close(fd); }

    std::int64_t size() const { return ::lseek(fd, 0, SEEK_END); }
    Overwritten captureBefore(std::int64_t offset, std::int64_t length) const
    {
        return test::captureBefore(size(), offset, length,
                                   [this](char* to, std::int64_t amount, std::int64_t from) {
                                       if (::pread(fd, to, amount, from) != amount)
                                           throw std::runtime_error("power cut: cannot read");
                                   });
    }

    int fd;
};

// Makes the file at path hold exactly bytes as the program's durable writes do: opened,
// truncated, written a buffer at a time (each buffer a write the power may go with) and synced.
void writeSynced(State& s, const std::string& path, std::string_view bytes)
{
    requirePower(s, path);
    const bool existed = std::filesystem::exists(path);
    const Descriptor file(path);
    if (!existed)
        s.names.push_back({.kind = NameChange::Kind::made, .name = path, .from = {}, .kept = {}});
    if (const std::int64_t size = file.size(); size > 0) {
        s.unsynced[path].push_back(file.captureBefore(0, size));
        if (::ftruncate(file.fd, 0) != 0)
            failOn("power cut: cannot truncate", path);
    }
    for (std::size_t offset = 0; offset < bytes.size(); offset += copyBufferSize) {
        const std::string_view buffer = bytes.substr(offset, copyBufferSize);
        const auto at = static_cast<std::int64_t>(offset);
        s.unsynced[path].push_back(
            file.captureBefore(at, static_cast<std::int64_t>(buffer.size())));
        if (::pwrite(file.fd, buffer.data(), buffer.size(), at) !=
            static_cast<ssize_t>(buffer.size()))
            failOn("power cut: cannot write", path);
        if (countFileWrite(s))
            failOn("power cut: the power went", path);
    }
    if (::fsync(file.fd) != 0)
        failOn("power cut: cannot sync", path);
    s.unsynced.erase(path);
}

class PowerCutFileWrites : public app::FileWrites {
public:
    void copyDurably(const std::filesystem::path& source,
                     const std::filesystem::path& target) const override
    {
        const std::string bytes = readAll(source);
        State& s = state();
        std::lock_guard lock(s.mutex);
        writeSynced(s, normal(target), bytes);
    }
    void writeDurably(const std::filesystem::path& file, std::string_view text) const override
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        writeSynced(s, normal(file), text);
    }
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) const override
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        requirePower(s, from);
        if (!std::filesystem::exists(from))
            failOn("power cut: no file to rename", from);
        const std::string source = normal(from);
        const std::string target = normal(to);
        const std::string kept = std::filesystem::exists(target) ? keepAside(s, target) : "";
        std::filesystem::rename(source, target);
        moveHistory(s, source, target);
        s.names.push_back(
            {.kind = NameChange::Kind::renamed, .name = target, .from = source, .kept = kept});
        if (countFileWrite(s))
            failOn("power cut: the power went", to);
    }
    void remove(const std::filesystem::path& path) const override
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        requirePower(s, path);
        if (std::filesystem::exists(path) && removeLocked(s, normal(path), countFileWrite))
            failOn("power cut: the power went", path);
    }
    void removeAll(const std::filesystem::path& path) const override { remove(path); }
    void syncDirectory(const std::filesystem::path& folder) const override
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        requirePower(s, folder);
        syncFolderLocked(s, normal(folder));
    }
    // Each missing folder made, a write the power may go with, then synced into its parent.
    void createDirectories(const std::filesystem::path& folder) const override
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        requirePower(s, folder);
        std::vector<std::string> missing;
        for (std::filesystem::path level = normal(folder);
             !level.empty() && !std::filesystem::exists(level); level = level.parent_path())
            missing.push_back(normal(level));
        for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
            std::filesystem::create_directory(*level);
            s.foldersMadeHere.insert(*level);
            s.names.push_back(
                {.kind = NameChange::Kind::made, .name = *level, .from = {}, .kept = {}});
            if (countFileWrite(s))
                failOn("power cut: the power went", *level);
            syncFolderLocked(s, folderOf(*level));
        }
    }
};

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

void PowerCutVfs::watch(const std::filesystem::path& folder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.watched = normal(folder);
    if (!s.watched.has_filename())
        s.watched = s.watched.parent_path();
    s.foldersAtPowerOn = foldersUnder(s.watched);
    s.foldersMadeHere.clear();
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

const app::FileWrites& PowerCutVfs::files() const
{
    static const PowerCutFileWrites instance;
    return instance;
}

std::vector<std::int64_t> PowerCutVfs::writesBesideEngine() const
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.besideEngine;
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
    settleLocked(s);
    s.besideEngine.clear();
    s.writes = 0;
    s.cutAt = 0;
    s.cut = false;
}

} // namespace pos::test
