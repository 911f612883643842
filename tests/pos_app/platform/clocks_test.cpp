// Wall-clock readings as Unix milliseconds.
#include "pos_app/platform/clocks.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

using std::chrono::microseconds;

// Conversion must floor, not truncate as integer division does: -1 microsecond gives -1 and -1001
// gives -2, where truncation would give 0 and -1.
TEST(Clocks, UnixMillisecondsRoundTowardMinusInfinity)
{
    const struct {
        std::int64_t micros;
        std::int64_t ms;
    } cases[] = {{0, 0},   {999, 0},    {1000, 1},  {1'780'000'000'000'999, 1'780'000'000'000},
                 {-1, -1}, {-1000, -1}, {-1001, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.micros);
        EXPECT_EQ(unixMs(WallTime(microseconds(c.micros))), c.ms);
    }
}

} // namespace
} // namespace pos::app
