// The collation "natural_order" of every connection, for ORDER BY: names in the order a person
// expects, "Design 2" before "Design 10" (pos_core/natural_compare.h).
#pragma once

struct sqlite3;

namespace pos::app {

// Registers core::naturalCompare on `db` as the collation "natural_order".
void addNaturalCollation(sqlite3* db);

} // namespace pos::app
