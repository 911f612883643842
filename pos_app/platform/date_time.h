// The till's point-in-time value for stored and exchanged times.
#pragma once

#include <chrono>

namespace pos::app {

// A point in time (UTC) with millisecond precision.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

} // namespace pos::app
