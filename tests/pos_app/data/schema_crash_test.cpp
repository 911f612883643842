// A real process killed (SIGKILL) inside the create step must leave a file that the next
// start opens cleanly. The child is this test binary started again in the mode "create-step":
// it runs the create step on the file it is given and stops, blocked, at the statement named
// by its second argument, where the parent kills it.

#include "pos_app/data/database.h"
#include "pos_app/data/schema.h"
#include "tests/support/child_process.h"
#include "tests/support/database_fixture.h"
#include "tests/support/hang_limit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace pos::app {
namespace {

using namespace pos::test;

constexpr const char* marker = "inside the create step";

[[noreturn]] void runCreateStepUntilKilled(const std::string& file, const std::string& stopAt)
{
    auto connection = openRaw(file);
    migrateSchema(connection, {[&](std::string_view statement) {
                      if (statement.rfind(stopAt, 0) != 0)
                          return;
                      std::printf("%s\n", marker);
                      std::fflush(stdout);
                      char byte;
                      while (read(STDIN_FILENO, &byte, 1) > 0) { // blocks until the parent kills us
                      }
                      _exit(3);
                  }});
    _exit(2); // the stop statement never came
}

const bool childMode =
    pos::test::registerChildMode("create-step", [](const std::vector<std::string>& arguments) {
        runCreateStepUntilKilled(arguments.at(0), arguments.at(1));
        return 0;
    });

TEST(SchemaCrash, ProcessKilledInsideTheCreateStepLeavesAFileThatOpensCleanly)
{
    const char* stopPoints[] = {
        "CREATE INDEX barcodes_code", // every table made, no index yet
        "CREATE VIRTUAL TABLE",       // both indexes made
        "CREATE TRIGGER catalog_search_product_update",
    };
    for (const char* stopAt : stopPoints) {
        SCOPED_TRACE(stopAt);
        DatabaseFolder folder;
        const auto child = pos::test::startChild(
            "create-step", {QString::fromStdString(folder.file().string()), stopAt});
        QByteArray output;
        while (!output.contains(marker) && child->waitForReadyRead(hangLimitMs(30000)))
            output += child->readAllStandardOutput();
        ASSERT_TRUE(output.contains(marker)) << output.toStdString();
        child->kill(); // SIGKILL
        ASSERT_TRUE(child->waitForFinished(hangLimitMs(30000)));
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);

        auto db = folder.open();
        const auto [version, tables, triggers] = awaitTask(db->run([](SqliteConnection& c) {
            return std::tuple(
                c.firstInt64("PRAGMA user_version"),
                c.firstInt64("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE '%search%' AND name <> 'sqlite_sequence'"),
                c.firstInt64("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"));
        }));
        EXPECT_EQ(version, currentSchemaVersion);
        EXPECT_EQ(tables, 26);
        EXPECT_EQ(triggers, 12);
    }
}

} // namespace
} // namespace pos::app
