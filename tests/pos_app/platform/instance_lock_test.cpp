// The single-instance lock and the installers' running mark, held against real processes.
#include "pos_app/platform/installer_presence.h"
#include "pos_app/platform/instance_lock.h"

#include "tests/support/child_process.h"
#include "tests/support/environment_override.h"
#include "tests/support/hang_limit.h"
#include "tests/support/temp_data_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace pos::app {
namespace {

using test::TempDataFolder;

// Takes the lock on the folder it is given, says so, and holds it until it is killed.
const bool registered = test::registerChildMode("hold-instance-lock", [](const auto& arguments) {
    const auto lock = InstanceLock::acquire(arguments.at(0));
    std::cout << (lock ? "locked" : "held") << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
});

TEST(InstanceLock, OneHolderPerDataFolderUntilItsProcessEnds)
{
    TempDataFolder folder;
    const auto data = folder.path() / "Rovalen+" / "POS";
    auto holder = test::startChild("hold-instance-lock", {QString::fromStdString(data.string())});
    ASSERT_TRUE(holder->waitForReadyRead(pos::test::hangLimitMs(30000)));
    ASSERT_EQ(holder->readLine().trimmed(), "locked");
    EXPECT_TRUE(std::filesystem::is_regular_file(data / InstanceLock::fileName));

    EXPECT_FALSE(InstanceLock::acquire(data).has_value());

    holder->kill();
    holder->waitForFinished();
    EXPECT_TRUE(InstanceLock::acquire(data).has_value());
    // Held by this process now, so a second open here finds it held as well.
    EXPECT_FALSE(InstanceLock::acquire(data).has_value());
}

TEST(InstanceLock, LockFileThatCannotBeOpenedIsAnError)
{
    TempDataFolder folder;
    std::filesystem::create_directories(folder.file(InstanceLock::fileName));
    try {
        InstanceLock::acquire(folder.path());
        FAIL() << "a folder in place of the lock file was taken as a lock";
    } catch (const InstanceLockUnavailable& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The instance lock could not be opened: " + folder.path().string());
    }
}

// A program the till starts (a browser for a link) must not inherit the lock: it would keep
// the next start of the till from taking it.
TEST(InstanceLock, ProgramsStartedByTheTillDoNotInheritIt)
{
    TempDataFolder folder;
    ASSERT_TRUE(InstanceLock::acquire(folder.path()).has_value());
    const std::string inherited = "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done | grep -q '" +
        (folder.path() / InstanceLock::fileName).string() + "'";
    EXPECT_NE(std::system(inherited.c_str()), 0);
}

int flockExitCode(const QString& mode, const QString& file)
{
    QProcess flock;
    flock.start(QStringLiteral("flock"),
                {QStringLiteral("-n"), mode, file, QStringLiteral("true")});
    flock.waitForFinished();
    return flock.exitCode();
}

TEST(InstallerPresence, RunningMarkIsASharedLockInTheRuntimeFolder)
{
    TempDataFolder runtime;
    test::EnvironmentOverride environment;
    environment.set("XDG_RUNTIME_DIR", runtime.path().c_str());
    announceRunningToInstaller();
    const QString mark = QString::fromStdString(runtime.file("RovalenPOS.Running").string());

    EXPECT_EQ(flockExitCode(QStringLiteral("-x"), mark), 1) << "an installer sees it running";
    EXPECT_EQ(flockExitCode(QStringLiteral("-s"), mark), 0) << "a second copy can mark too";
}

} // namespace
} // namespace pos::app
