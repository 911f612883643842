// Writes and rotates the app log.
#include "pos_app/platform/app_log.h"

#include "pos_app/platform/utc_text.h"
#include "pos_app/platform/durable_file.h"

namespace pos::app {

AppLog::AppLog(const std::filesystem::path& dataFolder, WallClock now)
    : m_file(dataFolder / "logs" / "vantaro.log"), m_now(std::move(now))
{
}

std::filesystem::path AppLog::previousFile() const
{
    return std::filesystem::path(m_file) += ".1";
}

std::string AppLog::timestamp(WallTime time)
{
    return utcText(time);
}

void AppLog::rotateWhenFull() const
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_file, error);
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
