// Queries of the trigram full-text indexes, built from what a person typed.
#pragma once

#include <string>
#include <string_view>

namespace pos::app {

// The text as one full-text phrase, so quotes, hyphens and operators are plain characters.
std::string fullTextPhrase(std::string_view text);

// A full-text query that finds every text the LIKE pattern "%<search>%" matches, and maybe
// more: each run of three or more characters between wildcards as a phrase, all of them
// required. Empty when the index cannot narrow the search: no run that long, a NUL (SQLite ends
// the LIKE pattern there), text that is not UTF-8, or a search too long to be worth it.
std::string fullTextQueryOfLike(std::string_view search);

} // namespace pos::app
