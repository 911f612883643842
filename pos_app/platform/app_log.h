// The app's plain-text log file.
#pragma once

#include "pos_app/platform/clocks.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pos::app {

// The app's plain-text log in the data folder: one line per entry, stamped in UTC. Logging
// never disturbs the app: a line that cannot be written is dropped.
class AppLog {
public:
    static constexpr std::uintmax_t sizeLimit = 1024 * 1024;

    // Touches no file.
    explicit AppLog(const std::filesystem::path& dataFolder, WallClock now = systemWallClock());

    // Line breaks and other control characters of the message are written as escapes ("\n",
    // "\x1b", "\u2028"), so every entry is one line.
    void write(std::string_view message) const;

    const std::filesystem::path& file() const { return m_file; }
    std::filesystem::path previousFile() const;

    // "2024-05-01T08:15:30.123Z", with three more digits only when there are microseconds.
    static std::string timestamp(WallTime time);

private:
    void rotateWhenFull() const;

    std::filesystem::path m_file;
    WallClock m_now;
};

} // namespace pos::app
