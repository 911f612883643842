// The system's wall and monotonic clocks.
#include "pos_app/platform/clocks.h"

namespace pos::app {

WallClock systemWallClock()
{
    return [] {
        // Rounds down to whole microseconds, since the system clock may tick finer.
        return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    };
}

MonotonicClock systemMonotonicClock()
{
    return [] {
        // Counted from the steady clock's own unspecified starting point.
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

} // namespace pos::app
