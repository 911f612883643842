#include "pos_app/pos/full_text_query.h"

namespace pos::app {

namespace {

// A pattern longer than this is left to LIKE alone, which refuses one past SQLite's limit on
// patterns as it always did; no sale number comes near it.
constexpr std::size_t longestIndexedSearch = 1000;

// The length of the UTF-8 character at the start of the text; 0 when it is not one.
std::size_t utf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string fullTextPhrase(std::string_view text)
{
    std::string phrase = "\"";
    for (char c : text) {
        phrase += c;
        if (c == '"')
            phrase += '"';
    }
    return phrase + "\"";
}

std::string fullTextQueryOfLike(std::string_view search)
{
    if (search.size() > longestIndexedSearch)
        return "";
    std::string query;
    std::string run;
    std::size_t runCharacters = 0;
    const auto endRun = [&] {
        // The index holds three-character terms: a shorter run cannot be looked up.
        if (runCharacters >= 3)
            query += (query.empty() ? "" : " AND ") + fullTextPhrase(run);
        run.clear();
        runCharacters = 0;
    };
    for (std::size_t at = 0; at < search.size();) {
        const char c = search[at];
        // SQLite ends the LIKE pattern at a NUL; the walk keeps that meaning.
        if (c == '\0')
            return "";
        if (c == '%' || c == '_') {
            endRun();
            ++at;
            continue;
        }
        const std::size_t length = utf8Length(search.substr(at));
        if (length == 0)
            return "";
        run.append(search.substr(at, length));
        ++runCharacters;
        at += length;
    }
    endRun();
    return query;
}

} // namespace pos::app
