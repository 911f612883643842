// A file system that can lose power, for tests that prove a write the database acknowledged
// survives a power cut, not just a killed process.
//
// Registered as the process's default SQLite file system over the one that was the default,
// so every connection the data layer opens goes through it. It passes every call on unchanged
// and keeps, per file, what each write since that file's last sync overwrote. When the power
// is cut it undoes what a disk may still lose, then fails every call on every handle open at
// the cut until the handle is closed; the power comes back once all of them are.
//
// What a real disk may do that is modelled:
// - lose any write not followed by a sync of its own file: all of them, or (chosen at random
//   per cut) a random subset of their 512-byte sectors, so unsynced writes land in any order
//   and a single write may be torn;
// - lose a file created since the power came on whose first sync has not happened: its name
//   in the folder may not be on the disk yet. The engine syncs the folder at a new journal's
//   or WAL's first sync, so from then on the file stays. A new database file is treated the
//   same, which is kinder than a disk: the engine never syncs the folder for it.
// What a disk may not do, and is not modelled:
// - lose or change a write that was followed by a sync of its file;
// - change bytes outside the range a write was asked to write (the engine is told overwrites
//   are power-safe, as the default unix file system says);
// - bring back a file deleted before the cut, or lose a rename (the engine renames nothing);
// - writes through the shared-memory index: it is rebuilt from the WAL after a restart.
#pragma once

#include <cstdint>

namespace pos::test {

class PowerCutVfs {
public:
    static constexpr const char* name = "powercut";

    // The registered file system; the first call registers it as the default.
    static PowerCutVfs& install();

    // Cuts the power right after the nth write from now (n >= 1) has been made; that write
    // and every later call fail. The seed chooses what of the unsynced writes survives.
    void cutAfterWrite(std::int64_t n, std::uint32_t seed);
    // Cuts the power now.
    void cut(std::uint32_t seed);
    bool isCut() const;
    // Writes made since the power last came on.
    std::int64_t writes() const;
    // Brings the power back and forgets the unsynced writes. Throws while a handle open at the
    // cut is still open.
    void restore();

private:
    PowerCutVfs() = default;
};

} // namespace pos::test
