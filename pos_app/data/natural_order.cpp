// The natural order as a collation of the database.
#include "pos_app/data/natural_order.h"

#include "pos_core/natural_compare.h"

#include <sqlcipher/sqlite3.h>

#include <cstddef>

namespace pos::app {
namespace {

int collate(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    return core::naturalCompare({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                                {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

} // namespace

void addNaturalCollation(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "natural_order", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace pos::app
