// The start's steps: a device identity that does not answer, and a root view that cannot be made.
#include "runner/window/till_start.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"
#include "tests/support/environment_override.h"
#include "tests/support/temp_data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

namespace pos::app {
namespace {

// A file that cannot be opened gives empty text, so a missing log fails the check on its content.
std::string textOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TillStart, AnIdentityThatNeverAnswersHoldsTheStartThreeSecondsAtMost)
{
    test::TempDataFolder data;
    test::EnvironmentOverride environment;
    // Set before the start, so that the program and `localDataDirectory()` below agree on the
    // folder of the log.
    environment.set("XDG_DATA_HOME", data.path().c_str());
    std::promise<void> answer; // never given while the start runs
    std::shared_future<void> never = answer.get_future().share();
    std::chrono::milliseconds waited{};
    // Stands in for the real wait: it notes the limit it was given and reports at once that the
    // time ran out, so the test does not take three seconds.
    const auto timedOut = [&](std::future<void>&, std::chrono::milliseconds limit) {
        waited = limit;
        return false;
    };
    // Holds its own copy of the shared future, which stays valid for a thread that outlives this
    // test's variables.
    const auto neverAnswers = [never] {
        never.wait();
        return std::optional<std::string>();
    };
    EXPECT_EQ(startTill(timedOut, neverAnswers), std::nullopt) << "the start goes on";
    EXPECT_EQ(waited, std::chrono::seconds(3));
    EXPECT_THAT(textOf(AppLog(localDataDirectory()).file()),
                testing::HasSubstr("device identity was not ready within 3 s"));
    // Releases a thread that may still wait in `neverAnswers`, now that the checks are done.
    answer.set_value();
}

TEST(TillStart, RootViewThatCannotBeMadeEndsWithOne)
{
    // A factory can fail by throwing or by returning no widget; both have to end with code 1 and
    // the same opening words on standard error.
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
