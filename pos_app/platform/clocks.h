// The clocks the till reads, injected wherever time is read so tests can move them by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pos::app {

// A wall-clock reading in UTC with microsecond resolution.
using WallTime = std::chrono::sys_time<std::chrono::microseconds>;

// The device's wall clock. Somebody may set it: never use it to measure how long something took.
using WallClock = std::function<WallTime()>;

// A monotonic reading; only the difference between two readings means anything. It keeps
// counting when somebody sets the wall clock.
using MonotonicClock = std::function<std::chrono::microseconds()>;

WallClock systemWallClock();
MonotonicClock systemMonotonicClock();

// Whole Unix milliseconds of a wall-clock reading, rounded toward minus infinity.
inline std::int64_t unixMs(WallTime time)
{
    return std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
}

} // namespace pos::app
