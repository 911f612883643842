// Names compared with their numbers as numbers.
#include "pos_core/natural_compare.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace pos::core {
namespace {

struct Digit {
    int value = 0;
    std::size_t end = 0;
};

// The decimal digit that starts at `at`, of any script; none for anything else, a byte that is no
// UTF-8 among it.
std::optional<Digit> digitAt(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
        if (byte < '0' || byte > '9')
            return std::nullopt;
        return Digit{byte - '0', at + 1};
    }
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
    auto next = static_cast<std::int32_t>(at);
    if (next >= length)
        return std::nullopt;
    UChar32 code = 0;
    U8_NEXT(text.data(), next, length, code);
    if (code < 0 || u_charType(code) != U_DECIMAL_DIGIT_NUMBER)
        return std::nullopt;
    return Digit{u_charDigitValue(code), static_cast<std::size_t>(next)};
}

// A run of digits: `count` significant ones from `first` (its leading zeros left aside) to `end`.
struct Number {
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t end = 0;
};

Number numberAt(std::string_view text, std::size_t at)
{
    Number number{at, 0, at};
    while (number.end < text.size()) {
        const auto digit = digitAt(text, number.end);
        if (!digit)
            break;
        if (number.count == 0 && digit->value == 0)
            number.first = digit->end;
        else
            ++number.count;
        number.end = digit->end;
    }
    return number;
}

// More significant digits is the larger number; as many, the first digit that differs decides.
// Never reads a text's digits into an integer: a run may be longer than any integer holds.
int compareNumbers(std::string_view a, const Number& x, std::string_view b, const Number& y)
{
    if (x.count != y.count)
        return x.count < y.count ? -1 : 1;
    for (std::size_t i = x.first, j = y.first; i < x.end && j < y.end;) {
        const Digit digitA = *digitAt(a, i);
        const Digit digitB = *digitAt(b, j);
        if (digitA.value != digitB.value)
            return digitA.value < digitB.value ? -1 : 1;
        i = digitA.end;
        j = digitB.end;
    }
    return 0;
}

} // namespace

int naturalCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool numberA = digitAt(a, i).has_value();
        const bool numberB = digitAt(b, j).has_value();
        if (numberA && numberB) {
            const Number x = numberAt(a, i);
            const Number y = numberAt(b, j);
            if (const int order = compareNumbers(a, x, b, y); order != 0)
                return order;
            i = x.end;
            j = y.end;
            continue;
        }
        // A number of any script stands where '0' does, so every number sorts the same way
        // against one character: otherwise "x10" < "xa" < "x٢" < "x10" would go round.
        const unsigned byteA = numberA ? '0' : static_cast<unsigned char>(a[i]);
        const unsigned byteB = numberB ? '0' : static_cast<unsigned char>(b[j]);
        if (byteA != byteB)
            return byteA < byteB ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Even but for leading zeros or the script of a digit: the bytes decide, so only the same
    // name compares equal.
    const int order = a.compare(b);
    return (order > 0) - (order < 0);
}

} // namespace pos::core
