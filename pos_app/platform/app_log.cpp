// Writes and rotates the app log.
#include "pos_app/platform/app_log.h"

#include "pos_app/platform/durable_file.h"
#include "pos_app/platform/utc_text.h"

#include <optional>
#include <utility>

namespace pos::app {
namespace {

std::string hex(unsigned value, int digits)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = hexDigits[value & 0x0f];
    return text;
}

// The UTF-8 line breaks and other C1 controls: U+0080 to U+009F, U+2028 and U+2029. Gives the
// code point and its length in bytes, or nothing for any other text at `at`.
std::optional<std::pair<unsigned, std::size_t>> unicodeControlAt(std::string_view text,
                                                                 std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    if (byte(0) == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f)
        return std::pair{byte(1), std::size_t{2}};
    if (byte(0) == 0xe2 && byte(1) == 0x80 && (byte(2) == 0xa8 || byte(2) == 0xa9))
        return std::pair{0x2000u + (byte(2) - 0x80u), std::size_t{3}};
    return std::nullopt;
}

std::string escapedControl(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return "\\x" + hex(byte, 2);
    }
}

// The message with every line break and other control character written as an escape, so one
// entry is one line and no text can make a line that looks like an entry of its own.
std::string oneLine(std::string_view message)
{
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto byte = static_cast<unsigned char>(message[i]);
        if (byte < 0x20 || byte == 0x7f) {
            line += escapedControl(byte);
        } else if (const auto control = unicodeControlAt(message, i)) {
            line += "\\u" + hex(control->first, 4);
            i += control->second - 1;
        } else {
            line += message[i];
        }
    }
    return line;
}

} // namespace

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
        createDirectoriesDurably(m_file.parent_path());
        rotateWhenFull();
        std::string line = timestamp(m_now());
        line += ' ';
        line += oneLine(message);
        line += '\n';
        appendDurably(m_file, line);
    } catch (const std::filesystem::filesystem_error&) {
        // The line is lost; the app carries on as if it had been written.
    }
}

} // namespace pos::app
