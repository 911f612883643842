// A wall clock and a monotonic clock moved by hand.
#pragma once

#include "pos_app/platform/clocks.h"

#include <chrono>
#include <cstdint>

namespace pos::test {

// Both clocks are read on the database worker as well; the test moves them only while no job
// runs.
struct FakeClocks {
    std::int64_t wallMs = 1'780'000'000'000;
    std::chrono::microseconds monotonic{42'000'000};

    app::WallClock wall()
    {
        return [this] { return app::WallTime(std::chrono::milliseconds(wallMs)); };
    }
    app::MonotonicClock stopwatch()
    {
        return [this] { return monotonic; };
    }
    // Time passing normally: both clocks move together.
    void pass(std::chrono::milliseconds time)
    {
        wallMs += time.count();
        monotonic += time;
    }
};

} // namespace pos::test
