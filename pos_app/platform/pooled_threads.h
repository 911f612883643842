// The last step of a process that handed work to the global thread pool.
#pragma once

#include <QThreadPool>

namespace pos::app {

// Ends the pooled threads (PIN checks, print queues, camera frames) before the process's exit
// handlers free OpenSSL's per-thread state, not after them: that would free it twice. A task
// still running after `msecs` (-1: none waited for) is left to the exit.
inline void endPooledThreads(int msecs = -1)
{
    QThreadPool::globalInstance()->waitForDone(msecs);
}

} // namespace pos::app
