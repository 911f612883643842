// Where there is no X server to ask, there is no running window to find.
#include "pos_app/platform/running_instance.h"

#include "tests/support/environment_override.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

// Calls showRunningInstance under five settings of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM,
// and expects false from each.
TEST(RunningInstance, WaylandOrNoDisplayFindsNothing)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* platform;
    };
    // The last three cases set DISPLAY to :0, so there the false must come from the Wayland
    // display or the platform name; either one is enough without the other.
    for (const Case c : {Case{nullptr, nullptr, nullptr}, Case{nullptr, "wayland-0", nullptr},
                         Case{":0", "wayland-0", nullptr}, Case{":0", nullptr, "wayland"},
                         Case{":0", nullptr, "offscreen"}}) {
        SCOPED_TRACE(testing::Message() << c.display << " " << c.wayland << " " << c.platform);
        test::EnvironmentOverride environment;
        environment.set("DISPLAY", c.display);
        environment.set("WAYLAND_DISPLAY", c.wayland);
        environment.set("QT_QPA_PLATFORM", c.platform);
        EXPECT_FALSE(showRunningInstance());
    }
}

} // namespace
} // namespace pos::app
