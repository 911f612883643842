// Durable file writes: whole targets replaced, failures reported.
#include "pos_app/platform/durable_file.h"

#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

using test::TempDataFolder;

// Backups and restores go through these; a copy longer than the buffer and a longer file in
// the way are the cases that could leave the wrong bytes behind.
TEST(DurableFile, CopyAndWriteReplaceTheWholeTarget)
{
    TempDataFolder folder;
    std::string source;
    for (int i = 0; source.size() < 2'621'440; ++i)
        source += std::to_string(i) + ",";
    TempDataFolder::writeBytes(folder.file("source"), source);
    TempDataFolder::writeBytes(folder.file("target"), std::string(3 * 1024 * 1024, 'x'));

    durableCopy(folder.file("source"), folder.file("target"));
    writeDurably(folder.file("marker"), "a longer text than the next");
    writeDurably(folder.file("marker"), "short");

    EXPECT_EQ(TempDataFolder::readBytes(folder.file("target")), source);
    EXPECT_EQ(TempDataFolder::readBytes(folder.file("marker")), "short");
    EXPECT_THROW(durableCopy(folder.file("missing"), folder.file("copy")),
                 std::filesystem::filesystem_error);
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy")));
}

// The data folders of a first start: every missing level made, one already there kept with what
// it holds, a file where a folder should be refused.
TEST(DurableFile, FoldersAreMadeLevelByLevelAndKeptWhenThere)
{
    TempDataFolder folder;
    const std::filesystem::path data = folder.file("Rovalen+") / "POS";
    createDirectoriesDurably(data / "logs");
    EXPECT_TRUE(std::filesystem::is_directory(data / "logs"));

    TempDataFolder::writeBytes(data / "vantaro.db", "kept");
    createDirectoriesDurably(data);
    EXPECT_EQ(TempDataFolder::readBytes(data / "vantaro.db"), "kept");

    EXPECT_THROW(createDirectoriesDurably(data / "vantaro.db" / "inside"),
                 std::filesystem::filesystem_error);
    // Each of these once returned as if the folder were made.
    for (const std::filesystem::path& notAFolder :
         {data / "vantaro.db", data / "vantaro.db" / "", std::filesystem::path()}) {
        SCOPED_TRACE(notAFolder.string());
        EXPECT_THROW(createDirectoriesDurably(notAFolder), std::filesystem::filesystem_error);
    }
    EXPECT_EQ(TempDataFolder::readBytes(data / "vantaro.db"), "kept");
}

} // namespace
} // namespace pos::app
