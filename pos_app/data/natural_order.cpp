// Names compared with their numbers as numbers.
#include "pos_app/data/natural_order.h"

#include <sqlcipher/sqlite3.h>

#include <cstddef>

namespace pos::app {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The run of digits at `at`, its leading zeros skipped; `at` moves past it.
std::string_view digitsAt(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == '0')
        ++at;
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return text.substr(start, at - start);
}

int collate(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    return naturalCompare({static_cast<const char*>(a), static_cast<std::size_t>(sizeA)},
                          {static_cast<const char*>(b), static_cast<std::size_t>(sizeB)});
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view numberA = digitsAt(a, i);
            const std::string_view numberB = digitsAt(b, j);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB); order != 0)
                return sign(order);
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Even but for leading zeros: the bytes decide, so only the same name compares equal.
    return sign(a.compare(b));
}

void addNaturalCollation(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "natural_order", SQLITE_UTF8, nullptr, collate, nullptr);
}

} // namespace pos::app
