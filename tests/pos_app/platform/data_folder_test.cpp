// Where the till's data folder is.
#include "pos_app/platform/data_folder.h"

#include "tests/support/environment_override.h"

#include <gtest/gtest.h>

#include <string>

namespace pos::app {
namespace {

using test::EnvironmentOverride;

// Sets the two environment variables the data folder is derived from and checks the path, or the
// error, that results. An absolute `XDG_DATA_HOME` wins; unset, empty or relative, it is passed
// over for `.local/share` under `HOME`.
TEST(DataFolder, UsesXdgDataHomeThenHome)
{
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
        EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        EXPECT_EQ(localDataDirectory(), std::filesystem::path(c.folder));
    }
}

// A relative `HOME` is refused just like a relative `XDG_DATA_HOME`, so the data never lands in
// whatever directory the program was started from.
TEST(DataFolder, NoUsableBaseFolderIsAnError)
{
    const struct {
        const char* xdgDataHome;
        const char* home;
    } cases[] = {{nullptr, nullptr}, {"", ""}, {"xdg", "home"}};
    for (const auto& c : cases) {
        // Null is replaced before the text is built, since a `std::string` must not be constructed
        // from a null pointer.
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EnvironmentOverride environment;
        environment.set("XDG_DATA_HOME", c.xdgDataHome);
        environment.set("HOME", c.home);
        EXPECT_THROW(localDataDirectory(), DataFolderUnavailable);
    }
}

} // namespace
} // namespace pos::app
