// The order of names a person expects: the digits in a name count as a number, so "Design 2"
// comes before "Design 10". The till's database and the back office's lists order by it alike.
#pragma once

#include <string_view>

namespace pos::core {

// Below zero when `a` comes first, above when `b` does, zero only for the same bytes. A run of
// decimal digits of any script compares by its value ("2" < "10", "٢" < "١٠"), leading zeros
// left aside until all else is even, when the bytes decide ("01" < "1"). A number stands where
// the digit '0' does among the other characters; those, and bytes that are no UTF-8, compare by
// their UTF-8 bytes.
int naturalCompare(std::string_view a, std::string_view b);

} // namespace pos::core
