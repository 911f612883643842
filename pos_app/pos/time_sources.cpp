/*
 * Supplies the real clocks behind the two injectable function types.
 */
#include "pos_app/pos/time_sources.h"

namespace pos::app {

WallClock systemWallClock()
{
    return [] {
        // Before 1970 floor and duration_cast differ: half a millisecond before the epoch gives -1
        // here, not 0.
        const auto now =
            std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        return std::int64_t{now.time_since_epoch().count()};
    };
}

MonotonicClock systemMonotonicClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

} // namespace pos::app
