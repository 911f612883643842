// A pause in a screen's own work, such as between two polls of a server job, that ends early
// when the screen goes, so the work stops with it.
#pragma once

#include "pos_app/platform/timers.h"

#include <qcoro/qcorotask.h>

#include <chrono>

class QWidget;

namespace pos::app {

// Waits `time` on `timers`. True when the time has passed with `screen` still there; false,
// without waiting on, once `screen` is destroyed.
QCoro::Task<bool> waitWhileThere(QWidget* screen, Timers& timers, std::chrono::milliseconds time);

} // namespace pos::app
