// Waiting on the event loop without a timer object's signal.
#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

namespace pos::app {

// Resumes from the event loop once `time` has passed; zero means its next turn. QCoro's own
// sleep awaits a timer's private signal, which binds a reference to the null it is emitted with.
QCoro::Task<> waitOnEventLoop(std::chrono::milliseconds time);

} // namespace pos::app
