#include "pos_app/data/device_keys.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

TEST(DeviceKeys, ComposedKeysAppendTheirPart)
{
    EXPECT_EQ(DeviceKeys::overflow("return"), "overflow.return");
    EXPECT_EQ(DeviceKeys::rvSaleLots("01hv3k9x4m2n8p5q7r6s0t1v2w"), "rv.sale_lots.01hv3k9x4m2n8p5q7r6s0t1v2w");
}

} // namespace
} // namespace pos::app
