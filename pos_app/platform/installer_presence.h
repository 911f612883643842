// Tells installers that the program runs, without talking to them.
#pragma once

namespace pos::app {

// Marks this process as a running copy for as long as it lives. On Linux: a shared lock on
// "RovalenPOS.Running" in $XDG_RUNTIME_DIR, which an installer tests with `flock -n`. Failures
// are ignored: nothing in the program depends on the mark.
void announceRunningToInstaller();

} // namespace pos::app
