// The database file's name and its side files' names.
#include "pos_app/data/database_file.h"

#include "pos_app/platform/data_folder.h"
#include "tests/support/environment_override.h"

#include <gtest/gtest.h>

#include <string>

namespace pos::app {
namespace {

TEST(DatabaseFile, LivesInTheDataFolder)
{
    // Puts the variable back when the test ends, so later tests in the process see the real
    // environment.
    test::EnvironmentOverride environment;
    environment.set("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(localDatabaseFile(), localDataDirectory() / "vantaro.db");
    // The line above would still hold if both functions moved together; the written-out path pins
    // the actual place.
    EXPECT_EQ(localDatabaseFile(), std::filesystem::path("/data/xdg/Rovalen+/POS/vantaro.db"));
}

TEST(DatabaseFile, NamesFollowTheDatabasePath)
{
    const DatabaseFile file("/data/vantaro.db");
    EXPECT_EQ(file.marker(), "/data/vantaro.db.migrating");
    EXPECT_EQ(file.backup(3), "/data/vantaro.db.v3.bak");
    // The temporary name extends the backup's name, so it no longer ends in .bak, and the marker
    // test below expects such a name to be refused.
    EXPECT_EQ(DatabaseFile::temporaryCopy(file.backup(3)), "/data/vantaro.db.v3.bak.tmp");
}

TEST(DatabaseFile, MarkerMayOnlyNameABackupInTheDataFolder)
{
    const DatabaseFile file("/data/vantaro.db");
    EXPECT_EQ(file.backupNamed("vantaro.db.v1.bak"),
              std::filesystem::path("/data/vantaro.db.v1.bak"));
    EXPECT_EQ(file.backupNamed("vantaro.db.v4.bak"),
              std::filesystem::path("/data/vantaro.db.v4.bak"));
    // Every older schema is backed up; the current one never is.
    const std::string newest = "vantaro.db.v" + std::to_string(currentSchemaVersion - 1) + ".bak";
    EXPECT_EQ(file.backupNamed(newest), std::filesystem::path("/data") / newest);
    // Both names come from the constant, so the boundary moves with the schema: at version 9, v8
    // would be accepted and v9 refused.
    const std::string current = "vantaro.db.v" + std::to_string(currentSchemaVersion) + ".bak";
    for (const char* refused :
         {"", "../x", "/etc/passwd", "/data/vantaro.db.v3.bak", "./vantaro.db.v3.bak",
          "sub/vantaro.db.v3.bak", current.c_str(), "vantaro.db.v0.bak", "vantaro.db.v3.bak.tmp",
          "vantaro.db", "other.db.v3.bak", "vantaro.db.v03.bak"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(file.backupNamed(refused), std::nullopt);
    }
}

} // namespace
} // namespace pos::app
