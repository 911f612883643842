// The app log: lines, time stamps, rotation, failures.
#include "pos_app/platform/app_log.h"

#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

using namespace std::chrono;
using test::TempDataFolder;

WallTime at(std::int64_t microsSinceEpoch)
{
    return WallTime(microseconds(microsSinceEpoch));
}

// 2024-05-01T08:15:30Z
constexpr std::int64_t mayFirst = 1714551330LL * 1000000;

AppLog fixedLog(const TempDataFolder& folder)
{
    return AppLog(folder.path(), [] { return at(mayFirst + 123000); });
}

TEST(AppLog, FirstWriteMakesFolderAndAppendsLines)
{
    TempDataFolder folder;
    const AppLog log = fixedLog(folder);
    log.write("app: started");
    fixedLog(folder).write("database: migration to schema 5 done");

    EXPECT_EQ(log.file(), folder.path() / "logs" / "vantaro.log");
    EXPECT_EQ(TempDataFolder::readBytes(log.file()),
              "2024-05-01T08:15:30.123Z app: started\n"
              "2024-05-01T08:15:30.123Z database: migration to schema 5 done\n");
}

TEST(AppLog, TimestampShowsMicrosecondsOnlyWhenPresent)
{
    const struct {
        std::int64_t micros;
        const char* text;
    } cases[] = {
        {mayFirst, "2024-05-01T08:15:30.000Z"},
        {mayFirst + 123000, "2024-05-01T08:15:30.123Z"},
        {mayFirst + 123456, "2024-05-01T08:15:30.123456Z"},
        {mayFirst + 7, "2024-05-01T08:15:30.000007Z"},
        {0, "1970-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppLog::timestamp(at(c.micros)), c.text);
    }
}

TEST(AppLog, RotatesOnlyAboveOneMebibyte)
{
    const struct {
        std::uintmax_t size;
        bool rotated;
    } cases[] = {
        {AppLog::sizeLimit - 1, false},
        {AppLog::sizeLimit, false},
        {AppLog::sizeLimit + 1, true},
        {AppLog::sizeLimit + 4096, true},
    };
    const std::string line = "2024-05-01T08:15:30.123Z next\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TempDataFolder folder;
        const AppLog log = fixedLog(folder);
        std::filesystem::create_directories(log.file().parent_path());
        const std::string full(c.size, 'x');
        TempDataFolder::writeBytes(log.file(), full);
        TempDataFolder::writeBytes(log.previousFile(), "older generation");

        log.write("next");

        if (c.rotated) {
            EXPECT_EQ(TempDataFolder::readBytes(log.file()), line);
            EXPECT_EQ(TempDataFolder::readBytes(log.previousFile()), full);
        } else {
            EXPECT_EQ(TempDataFolder::readBytes(log.file()), full + line);
            EXPECT_EQ(TempDataFolder::readBytes(log.previousFile()), "older generation");
        }
    }
}

// Root ignores permission bits, so a regular file where the "logs" folder belongs makes
// every write fail instead.
TEST(AppLog, WriteFailureIsIgnored)
{
    TempDataFolder folder;
    TempDataFolder::writeBytes(folder.file("logs"), "not a folder");
    const AppLog log = fixedLog(folder);

    EXPECT_NO_THROW(log.write("lost"));

    EXPECT_EQ(TempDataFolder::readBytes(folder.file("logs")), "not a folder");
}

} // namespace
} // namespace pos::app
