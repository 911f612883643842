// Starting an asynchronous action that nobody awaits, such as a screen's button handler.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <string>

namespace pos::app {

// Told what a detached task's unexpected failure says.
using DetachedFailure = std::function<void(const std::string& what)>;

// Runs `task` to its end on the event loop, kept by the process meanwhile (KeptWhileRunning).
// The task is expected to handle its own failures; one that escapes goes to `failed` (by
// default the log, as unhandled), never into the event loop. A container that ended is no
// failure.
void startDetached(QCoro::Task<> task);
void startDetached(QCoro::Task<> task, DetachedFailure failed);

} // namespace pos::app
