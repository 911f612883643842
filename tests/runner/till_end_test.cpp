// Work still going when the till ends goes with the process instead of crashing it on its way out.
#include "runner/window/till_end.h"

#include "pos_app/data/database.h"

#include "tests/support/temp_data_folder.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>

namespace pos::app {
namespace {

using namespace std::chrono_literals;

// Never released: the work is still going when the process ends.
void workForever()
{
    static std::promise<void> never;
    never.get_future().wait();
}

struct StillWorking {
    const char* what;
    std::function<void()> start;
};

TEST(TillEnd, WorkStillGoingAfterTheLimitEndsTheProcessAtOnceWithItsCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::TempDataFolder folder;
    const StillWorking cases[] = {
        {"a database still open",
         [&] {
             auto* open = new AppDatabase(folder.path() / "till.db", nullptr);
             (void)open; // left to the end on purpose
         }},
        {"a pooled task still running", [] { QThreadPool::globalInstance()->start(workForever); }},
    };
    for (const auto& working : cases) {
        SCOPED_TRACE(working.what);
        EXPECT_EXIT(
            {
                // Run by the exit handlers, so it shows whether they ran.
                std::atexit([] { std::abort(); });
                working.start();
                endTill(3, 0ms);
            },
            testing::ExitedWithCode(3), "");
    }
}

TEST(TillEnd, NothingStillWorkingReturnsTheCode)
{
    EXPECT_EQ(endTill(5, 0ms), 5);
}

} // namespace
} // namespace pos::app
