// Starting an asynchronous action that nobody awaits, such as a screen's button handler.
#pragma once

#include <qcoro/qcorotask.h>

namespace pos::app {

// Runs `task` to its end on the event loop. The task is expected to handle its own failures;
// one that escapes is logged as unhandled, never thrown into the event loop.
void startDetached(QCoro::Task<> task);

} // namespace pos::app
