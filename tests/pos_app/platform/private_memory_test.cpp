// A real process that keeps its memory private: no core file, and not dumpable.
#include "pos_app/platform/private_memory.h"
#include "pos_app/platform/secret_text.h"

#include "tests/support/child_process.h"
#include "tests/support/hang_limit.h"
#include "tests/support/temp_data_folder.h"

#include <QProcess>

#include <gmock/gmock.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <iostream>
#include <string>

namespace pos::app {
namespace {

// Protects itself, says what the kernel now holds for it, and waits to be looked at.
const bool registered = test::registerChildMode("private-memory", [](const auto&) {
    keepMemoryPrivate();
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    std::cout << "dumpable=" << prctl(PR_GET_DUMPABLE) << " core=" << core.rlim_cur << "/"
              << core.rlim_max << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
});

TEST(PrivateMemory, TheProcessIsNotDumpableAndWritesNoCoreFile)
{
    auto child = test::startChild("private-memory");
    ASSERT_TRUE(child->waitForReadyRead(pos::test::hangLimitMs(30000)));
    EXPECT_EQ(child->readLine().trimmed(), "dumpable=0 core=0/0");
    const std::string limits =
        test::TempDataFolder::readBytes("/proc/" + std::to_string(child->processId()) + "/limits");
    EXPECT_THAT(limits, ::testing::ContainsRegex("Max core file size +0 +0 "));
    child->kill();
    child->waitForFinished();
}

TEST(SecretText, IsWipedWhenToldAndTakesTheBufferItIsGiven)
{
    std::string key(64, 'a');
    const char* const buffer = key.data();
    SecretText secret(std::move(key));
    EXPECT_TRUE(key.empty());
    EXPECT_EQ(secret.view().data(), buffer); // moved, not copied
    EXPECT_EQ(secret.view(), std::string(64, 'a'));

    SecretText moved(std::move(secret));
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(moved.view().size(), 64u);
    moved.wipe();
    EXPECT_TRUE(moved.empty());

    std::string shortText = "0123456789"; // inside the string object: copied, then wiped
    SecretText small(std::move(shortText));
    EXPECT_EQ(std::string(shortText.data(), 10), std::string(10, '\0'));
    EXPECT_EQ(small.view(), "0123456789");
}

} // namespace
} // namespace pos::app
