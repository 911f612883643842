// Queries of the trigram full-text indexes, built from what a person typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class SqliteConnection;

// The text as one full-text phrase, so quotes, hyphens and operators are plain characters.
std::string fullTextPhrase(std::string_view text);

// A full-text query that finds every text the LIKE pattern "%<search>%" matches, and maybe
// more: each run of three or more characters between wildcards as a phrase, all of them
// required. Empty when the index cannot narrow the search: no run that long, a NUL (SQLite ends
// the LIKE pattern there), text that is not UTF-8, or a search too long to be worth it.
std::string fullTextQueryOfLike(std::string_view search);

// One or two characters as the trigram indexes hold them, case folded by the index's own
// tokenizer: the index's terms that hold them begin with this text. Nothing for text that is
// not one or two characters of UTF-8 without NUL.
std::optional<std::string> trigramFold(SqliteConnection& connection, std::string_view text);

} // namespace pos::app
