// The app log: lines, time stamps, rotation, failures.
#include "pos_app/platform/app_log.h"

#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

namespace pos::app {
namespace {

using namespace std::chrono;
using test::TempDataFolder;

// Checks the log by comparing whole files byte for byte, which works because `fixedLog` gives
// every log the same frozen clock, 2024-05-01T08:15:30.123Z. Each test or table row writes into a
// temporary folder of its own, so what it reads back comes only from its own writes. The tests
// cover appending, the escaping that keeps an entry on one line, the digits of a time stamp, the
// size at which the file rotates, and a folder that cannot be made.
WallTime at(std::int64_t microsSinceEpoch)
{
    return WallTime(microseconds(microsSinceEpoch));
}

// 2024-05-01T08:15:30Z
constexpr std::int64_t mayFirst = 1714551330LL * 1000000;

// Adds 123000 microseconds to the whole second, which gives the ".123" in the expected lines.
// Calling it again on the same folder gives a separate log object over the same file.
AppLog fixedLog(const TempDataFolder& folder)
{
    return AppLog(folder.path(), [] { return at(mayFirst + 123000); });
}

TEST(AppLog, FirstWriteMakesFolderAndAppendsLines)
{
    TempDataFolder folder;
    const AppLog log = fixedLog(folder);
    log.write("app: started");
    // Written through a second log object, to show that opening the log again appends and does not
    // truncate what is there.
    fixedLog(folder).write("database: migration to schema 5 done");

    EXPECT_EQ(log.file(), folder.path() / "logs" / "vantaro.log");
    EXPECT_EQ(TempDataFolder::readBytes(log.file()),
              "2024-05-01T08:15:30.123Z app: started\n"
              "2024-05-01T08:15:30.123Z database: migration to schema 5 done\n");
}

// A database's integrity report runs over many lines; a crafted text could forge entries.
TEST(AppLog, EveryEntryIsOneLine)
{
    using namespace std::string_literals;
    // The message is a `std::string` because one case holds a NUL byte; a plain C string would end
    // there. Control characters and the Unicode line separators come out as visible escapes, while
    // accented letters, the euro sign and the backslashes of a path pass unchanged.
    const struct {
        std::string message;
        const char* written;
    } cases[] = {
        {"*** in database main ***\nTree 5 page 7\r\n",
         R"(*** in database main ***\nTree 5 page 7\r\n)"},
        {"x\n2024-05-01T08:15:30.123Z app: forged", R"(x\n2024-05-01T08:15:30.123Z app: forged)"},
        {"tab\there\0nul\x1b[2J\x7f"s, R"(tab\there\x00nul\x1b[2J\x7f)"},
        {"next\xc2\x85line\xe2\x80\xa8sep\xe2\x80\xa9par\xc2\x9b",
         R"(next\u0085line\u2028sep\u2029par\u009b)"},
        {"caf\xc3\xa9 \xe2\x80\x94 C:\\data\\vantaro.db \xe2\x82\xac",
         "caf\xc3\xa9 \xe2\x80\x94 C:\\data\\vantaro.db \xe2\x82\xac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TempDataFolder folder;
        fixedLog(folder).write(c.message);
        EXPECT_EQ(TempDataFolder::readBytes(fixedLog(folder).file()),
                  std::string("2024-05-01T08:15:30.123Z ") + c.written + "\n");
    }
}

// Whole milliseconds print three digits, so 123000 microseconds give ".123" and zero gives ".000".
// Any remainder brings all six, so 7 microseconds give ".000007".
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

// The size is judged before the new line is added: a file of exactly `sizeLimit` bytes still takes
// the line and ends up above the limit. One byte more, and the old content moves to the previous
// file whole.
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
        // Nothing has been written through the log yet, so its folder is made here before the
        // files are placed in it.
        std::filesystem::create_directories(log.file().parent_path());
        const std::string full(c.size, 'x');
        TempDataFolder::writeBytes(log.file(), full);
        // Gives the previous file known content, so the test can tell a replaced generation from
        // an untouched one.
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

    // The file in the way must survive as it was, not be removed to make room for the folder.
    EXPECT_EQ(TempDataFolder::readBytes(folder.file("logs")), "not a folder");
}

} // namespace
} // namespace pos::app
