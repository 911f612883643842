// A root view that cannot be made ends the program with its reason.
#include "runner/window/till_start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace pos::app {
namespace {

TEST(TillStart, RootViewThatCannotBeMadeEndsWithOne)
{
    const RootViewFactory failures[] = {
        [](Providers&) -> std::unique_ptr<QWidget> { throw std::runtime_error("no theme"); },
        [](Providers&) { return std::unique_ptr<QWidget>(); },
    };
    for (const auto& failing : failures) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(runMainWindow(failing), 1);
        EXPECT_THAT(
            testing::internal::GetCapturedStderr(),
            testing::StartsWith("Rovalen+ POS could not start: the main view could not be made"));
    }
}

} // namespace
} // namespace pos::app
