// Trimming white space of any script off both ends of a text, leaving broken UTF-8 as it came.
#include "pos_app/pos/text_trim.h"

#include <QChar>

#include <optional>

namespace pos::app {

namespace {

// The code point of the well-formed UTF-8 sequence `bytes` exactly; none for anything else, so
// that broken bytes are kept as they came instead of being taken for white space.
std::optional<char32_t> codePoint(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t length = bytes.size();
    if (length == 1 && byte(0) < 0x80)
        return byte(0);
    const unsigned char lead = byte(0);
    const std::size_t expected = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (expected == 0 || length != expected || lead > 0xf4)
        return std::nullopt;
    char32_t value = lead & (0x7f >> expected);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3f);
    }
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < least || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return std::nullopt;
    return value;
}

bool isSpace(std::string_view character)
{
    const auto value = codePoint(character);
    return value && QChar::isSpace(*value);
}

// The length of the character that starts `text`, or of its first byte when that starts none.
std::size_t firstLength(std::string_view text)
{
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length)
        if (codePoint(text.substr(0, length)))
            return length;
    return 1;
}

// The same for the character that ends `text`.
std::size_t lastLength(std::string_view text)
{
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length)
        if (codePoint(text.substr(text.size() - length)))
            return length;
    return 1;
}

} // namespace

std::string trimmed(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = firstLength(text);
        if (!isSpace(text.substr(0, length)))
            break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t length = lastLength(text);
        if (!isSpace(text.substr(text.size() - length)))
            break;
        text.remove_suffix(length);
    }
    return std::string(text);
}

} // namespace pos::app
