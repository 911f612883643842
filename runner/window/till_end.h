// The end of the till's run: work still going is given a limit to finish, and what still runs
// after it goes with the process.
#pragma once

#include <chrono>

namespace pos::app {

// Waits up to `limit` for the databases to close, then up to `limit` for the pooled threads to
// end, and returns `code`. When either is still working after that, ends the process at once
// with `code`, running no exit handler: those free what the work still uses (OpenSSL's state,
// among others) under it, and the process would crash on its way out. A database cut off
// mid-transaction rolls it back on its next open.
int endTill(int code, std::chrono::milliseconds limit);

} // namespace pos::app
