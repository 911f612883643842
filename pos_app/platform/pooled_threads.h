// The last step of a process that handed work to the global thread pool.
#pragma once

#include <QThreadPool>

namespace pos::app {

// Ends the pooled threads (PIN checks, print queues, camera frames) before the process's exit
// handlers free OpenSSL's per-thread state, not after them: that would free it twice. Whether
// they all ended within `msecs` (-1: waits as long as it takes).
inline bool endPooledThreads(int msecs = -1)
{
    return QThreadPool::globalInstance()->waitForDone(msecs);
}

} // namespace pos::app
