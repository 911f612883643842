/*
 * Appends messages to a log file under the data folder, one UTC-stamped line each, and keeps a
 * single older file beside it. A write creates the folder, moves a file that has outgrown its
 * limit aside, then appends. File system errors end in write, so they cost a line and do not reach
 * the caller.
 */
#include "pos_app/data/app_log.h"

#include "pos_app/platform/durable_file.h"

#include <cstdio>
#include <ctime>

namespace pos::app {

AppLog::AppLog(const std::filesystem::path& dataFolder, Clock now)
    : m_file(dataFolder / "logs" / "vantaro.log"), m_now(std::move(now))
{
}

std::filesystem::path AppLog::previousFile() const
{
    return std::filesystem::path(m_file) += ".1";
}

std::string AppLog::timestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto micros = floor<microseconds>(time);
    // Rounding down keeps the fraction between 0 and 999999 even before 1970: -0.5 s becomes
    // second -1 plus 500000.
    const auto seconds = floor<std::chrono::seconds>(micros);
    const auto fraction = (micros - seconds).count();
    const std::time_t whole = system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[40];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d",
                                     utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                     utc.tm_min, utc.tm_sec, static_cast<int>(fraction / 1000));
    std::string result(text, static_cast<std::size_t>(length));
    // Microseconds appear only when needed: 120045 gives .120045Z, 120000 gives .120Z.
    if (fraction % 1000 != 0) {
        std::snprintf(text, sizeof text, "%03d", static_cast<int>(fraction % 1000));
        result += text;
    }
    return result + "Z";
}

void AppLog::rotateWhenFull() const
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
    // A missing file sets error, so the first write skips rotation. The check precedes the append,
    // so the last line may pass the limit.
    if (error || size <= sizeLimit)
        return;
    std::filesystem::remove(previousFile());
    std::filesystem::rename(m_file, previousFile());
}

void AppLog::write(std::string_view message) const
{
    try {
        std::filesystem::create_directories(m_file.parent_path());
        rotateWhenFull();
        std::string line = timestamp(m_now());
        line += ' ';
        line += message;
        line += '\n';
        appendDurably(m_file, line);
    } catch (const std::filesystem::filesystem_error&) {
        // The line is lost; the app carries on as if it had been written.
    }
}

} // namespace pos::app
