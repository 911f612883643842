/*
 * Checks where the till keeps its data and how the names around the database file are formed. The
 * folder tests set XDG_DATA_HOME and HOME through a scoped override and compare the resulting
 * paths, or expect an error when neither is usable. The DatabaseFile tests work on path text
 * alone: names are built from the database path, and a backup name read back is accepted only in
 * the form those names have.
 */
#include "pos_app/data/database_file.h"
#include "pos_app/platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pos::app {
namespace {

// Sets or clears environment variables for one test and restores them afterwards.
class EnvironmentOverride {
public:
    void set(const char* name, const char* value)
    {
        // The old value has to be saved first, since the next call overwrites it.
        remember(name);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentOverride()
    {
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    void remember(const char* name)
    {
        // The value is copied because the pointer from getenv may not survive a later setenv. An
        // unset variable is kept as nullopt, apart from one set to an empty string.
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(DataFolder, UsesXdgDataHomeThenHome)
{
    // An XDG_DATA_HOME that is unset, empty or relative counts as not given, and HOME with
    // .local/share takes over.
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/xdg", "/home/till", "/data/xdg/Rovalen+/POS"},
        {nullptr, "/home/till", "/home/till/.local/share/Rovalen+/POS"},
        {"", "/home/till", "/home/till/.local/share/Rovalen+/POS"},
        {"relative/xdg", "/home/till", "/home/till/.local/share/Rovalen+/POS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Made inside the loop, so each case's variables are put back before the next case begins.
        EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(localDataDirectory(), std::filesystem::path(c.folder));
        EXPECT_EQ(localDatabaseFile(), std::filesystem::path(c.folder) / "vantaro.db");
    }
}

TEST(DataFolder, NoUsableBaseFolderIsAnError)
{
    // HOME gets the same treatment as XDG_DATA_HOME: empty or relative is as bad as unset.
    const struct {
        const char* xdgDataHome;
        const char* home;
    } cases[] = {{nullptr, nullptr}, {"", ""}, {"xdg", "home"}};
    for (const auto& c : cases) {
        // A null pointer cannot be turned into a std::string, so it is shown as "(unset)".
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        EXPECT_THROW(localDataDirectory(), DataFolderUnavailable);
    }
}

TEST(DatabaseFile, NamesFollowTheDatabasePath)
{
    const DatabaseFile file("/data/vantaro.db");
    EXPECT_EQ(file.marker(), "/data/vantaro.db.migrating");
    EXPECT_EQ(file.backup(3), "/data/vantaro.db.v3.bak");
    EXPECT_EQ(DatabaseFile::temporaryCopy(file.backup(3)), "/data/vantaro.db.v3.bak.tmp");
}

TEST(DatabaseFile, MarkerMayOnlyNameABackupInTheDataFolder)
{
    const DatabaseFile file("/data/vantaro.db");
    EXPECT_EQ(file.backupNamed("vantaro.db.v1.bak"),
              std::filesystem::path("/data/vantaro.db.v1.bak"));
    EXPECT_EQ(file.backupNamed("vantaro.db.v4.bak"),
              std::filesystem::path("/data/vantaro.db.v4.bak"));
    // Only a bare name is accepted, so the full path of a real backup is refused too. The number
    // must be written as backup writes it: v3 passes, v03 does not.
    for (const char* refused :
         {"", "../x", "/etc/passwd", "/data/vantaro.db.v3.bak", "./vantaro.db.v3.bak",
          "sub/vantaro.db.v3.bak", "vantaro.db.v5.bak", "vantaro.db.v0.bak",
          "vantaro.db.v3.bak.tmp", "vantaro.db", "other.db.v3.bak", "vantaro.db.v03.bak"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(file.backupNamed(refused), std::nullopt);
    }
}

} // namespace
} // namespace pos::app
