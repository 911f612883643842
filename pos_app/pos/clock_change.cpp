// The size of a clock change in whole seconds.
#include "pos_app/pos/clock_change.h"

#include <chrono>

namespace pos::app {

std::int64_t ClockChange::changeSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(deviceTimeAfter - deviceTimeBefore)
        .count();
}

} // namespace pos::app
