#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pos::app {

// The device's wall clock as whole Unix milliseconds (UTC), rounded toward minus infinity.
// Injected wherever time is read, so tests can move it by hand and never sleep.
using WallClock = std::function<std::int64_t()>;

// A monotonic reading; only the difference between two readings means anything. It keeps
// counting when somebody sets the wall clock.
using MonotonicClock = std::function<std::chrono::microseconds()>;

WallClock systemWallClock();
MonotonicClock systemMonotonicClock();

} // namespace pos::app
