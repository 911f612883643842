// A wall-clock change the trusted clock found, as stored and reported to the till's status.
#pragma once

#include "pos_app/platform/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pos::app {

// A change of the device's wall clock that the monotonic clock does not explain.
struct ClockChange {
    static constexpr std::string_view backwards = "backwards";
    static constexpr std::string_view forwardJump = "forward_jump";

    std::string kind; // backwards or forwardJump
    DateTime deviceTimeBefore;
    DateTime deviceTimeAfter;

    // Whole seconds from before to after, truncated toward zero (negative when set back).
    std::int64_t changeSeconds() const;

    bool operator==(const ClockChange&) const = default;
};

} // namespace pos::app
