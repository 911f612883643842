// A file system that can lose power, for tests that prove a write the database acknowledged
// survives a power cut, not just a killed process.
//
// Registered as the process's default SQLite file system over the one that was the default,
// so every connection the data layer opens goes through it; files() gives the same disk to the
// file writes the database's open makes beside the engine (data folder, backup, marker,
// removals). Both pass
// every call on unchanged and keep what each write since its file's last sync overwrote, and
// each name made, removed or renamed since its folder's last sync. When the power is cut they
// undo what a disk may still lose, then fail every call on every handle open at the cut until
// the handle is closed; the power comes back once all of them are.
//
// What a real disk may do that is modelled:
// - lose any write not followed by a sync of its own file: all of them, or (chosen at random
//   per cut) a random subset of their 512-byte sectors, so unsynced writes land in any order
//   and a single write may be torn;
// - lose the names made, removed or renamed in a folder since that folder's last sync: all of
//   them, or (at random) all from a random one on. A lost new name takes its file with it, a
//   lost removal or rename brings back what the name held before, a lost folder takes what it
//   holds. The engine syncs the folder at the first sync of a journal or WAL it opens, and when
//   it deletes a file asking for it. The shared-memory index's name is made and removed by the
//   engine's own calls; it is followed like the others;
// - lose a folder made under the watched one since the power came on by a call that is not
//   this disk's: nothing synced it into its parent.
// What a disk may not do, and is not modelled:
// - lose or change a write that was followed by a sync of its file, or a name followed by a
//   sync of its folder;
// - keep a later name change of a folder and lose an earlier one (the journalling file systems
//   a till runs on commit them in order);
// - change bytes outside the range a write was asked to write (the engine is told overwrites
//   are power-safe, as the default unix file system says);
// - writes through the shared-memory index: it is rebuilt from the WAL after a restart;
// - lose what the operating system's key store holds: it is no file of this disk (the tests
//   keep the key in memory, as if the store never lost a write it acknowledged).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pos::app {
class FileWrites;
}

namespace pos::test {

class PowerCutVfs {
public:
    static constexpr const char* name = "powercut";

    // The registered file system; the first call registers it as the default.
    static PowerCutVfs& install();

    // Cuts the power right after the nth write from now (n >= 1) has been made; that write
    // and every later call fail. The seed chooses what of the unsynced writes survives.
    void cutAfterWrite(std::int64_t n, std::uint32_t seed);
    // The folder under which a folder made by other calls than files() is lost at a cut.
    void watch(const std::filesystem::path& folder);
    // Cuts the power now.
    void cut(std::uint32_t seed);
    bool isCut() const;
    // Writes made since the power last came on: the engine's, the copies' and the marker's
    // (each buffer a write), and each removal, rename or folder made.
    std::int64_t writes() const;
    // The file writes of the database's open, on this disk.
    const app::FileWrites& files() const;
    // The numbers (as writes() counts) of the writes made through files().
    std::vector<std::int64_t> writesBesideEngine() const;
    // Brings the power back, or with the power on makes everything so far durable. Throws while
    // a handle open at the cut is still open.
    void restore();

private:
    PowerCutVfs() = default;
};

} // namespace pos::test
