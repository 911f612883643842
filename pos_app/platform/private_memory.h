// Keeping the process's memory, which holds the database key while it opens the file, out of
// core files and away from other processes of the same user.
#pragma once

namespace pos::app {

// Called first thing at start. On Linux the process becomes non-dumpable (no core file, and
// no other process of the user may read its memory through ptrace or /proc) and its core file
// limit 0. Failures are ignored: the till runs without this protection rather than not at all.
void keepMemoryPrivate();

} // namespace pos::app
