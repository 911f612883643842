// The order of names a person expects: digits in a name compare as numbers, so "Design 2" comes
// before "Design 10". A collation of every connection ("natural_order"), for ORDER BY.
#pragma once

#include <string_view>

struct sqlite3;

namespace pos::app {

// Below zero when `a` comes first, above when `b` does, zero only for the same bytes. Runs of
// ASCII digits compare by their value ("2" < "10"), leading zeros left aside until all else is
// even, when the bytes decide ("01" < "1"); everything else by its UTF-8 bytes.
int naturalCompare(std::string_view a, std::string_view b);

// Registers naturalCompare on `db` as the collation "natural_order".
void addNaturalCollation(sqlite3* db);

} // namespace pos::app
