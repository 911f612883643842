// Turning typed text into a trigram full-text query, with the characters checked as UTF-8 first.
#include "pos_app/pos/full_text_query.h"

#include "pos_app/data/sqlite_connection.h"

#include <sqlcipher/sqlite3.h>

#include <memory>
#include <vector>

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

// The text's characters, or nothing when it is not UTF-8 or holds a NUL.
std::optional<std::vector<std::string_view>> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '\0' ? 0 : utf8Length(text.substr(at));
        if (length == 0)
            return std::nullopt;
        result.push_back(text.substr(at, length));
        at += length;
    }
    return result;
}

fts5_api* fts5Of(sqlite3* db)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

// The first term the trigram tokenizer makes of the text.
std::optional<std::string> firstTrigram(sqlite3* db, const std::string& text)
{
    fts5_api* api = fts5Of(db);
    void* userData = nullptr;
    fts5_tokenizer tokenizer{};
    if (!api || api->xFindTokenizer(api, "trigram", &userData, &tokenizer) != SQLITE_OK)
        return std::nullopt;
    Fts5Tokenizer* made = nullptr;
    if (tokenizer.xCreate(userData, nullptr, 0, &made) != SQLITE_OK)
        return std::nullopt;
    const std::unique_ptr<Fts5Tokenizer, void (*)(Fts5Tokenizer*)> owned(made, tokenizer.xDelete);
    std::optional<std::string> first;
    const auto onTerm = [](void* context, int, const char* term, int size, int, int) {
        auto* found = static_cast<std::optional<std::string>*>(context);
        if (!*found)
            found->emplace(term, static_cast<std::size_t>(size));
        return SQLITE_OK;
    };
    if (tokenizer.xTokenize(made, &first, FTS5_TOKENIZE_DOCUMENT, text.data(),
                            static_cast<int>(text.size()), onTerm) != SQLITE_OK)
        return std::nullopt;
    return first;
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

std::optional<std::string> trigramFold(SqliteConnection& connection, std::string_view text)
{
    const auto given = characters(text);
    if (!given || given->empty() || given->size() > 2)
        return std::nullopt;
    // Blanks make up a whole term; each character is folded on its own, a blank to itself.
    const auto term =
        firstTrigram(connection.handle(), std::string(text) + std::string(3 - given->size(), ' '));
    const auto folded = term ? characters(*term) : std::nullopt;
    if (!folded || folded->size() != 3)
        return std::nullopt;
    std::string result;
    for (std::size_t i = 0; i < given->size(); ++i)
        result.append((*folded)[i]);
    return result;
}

} // namespace pos::app
