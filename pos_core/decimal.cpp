// Decimals held in 128 bits while they fit, falling back to GMP for the rest.
#include "pos_core/decimal.h"

#include "pos_core/errors.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <ostream>

namespace pos::core {

// Performs decimal arithmetic on an unscaled integer and a scale, using 128-bit integers first and
// GMP when an operand or an intermediate result is too large. The public methods check scales and
// divisors, then hand over to DecimalOps, which relies on those checks. Its operations work out
// the exact result first, then cut it once to the requested scale. Results come back through
// fromWide or fromBig, which put a value that fits 64 bits inline; equality, hashing, the zero
// test and the integer conversion depend on that.
struct Decimal::Big {
    mpz_class value;
};

namespace {

using Wide = __int128;

constexpr int kMaxWidePower = 38; // 10^38 is the largest power of ten below 2^127

// Filled at compile time. The table must stop at 10^38, since one more multiplication would
// overflow the signed 128-bit type.
constexpr std::array<Wide, kMaxWidePower + 1> makeWidePowers()
{
    std::array<Wide, kMaxWidePower + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}
constexpr auto kWidePowers = makeWidePowers();

// Runs before the scale reaches DecimalOps: scaleUp and scaleDown check only the upper bound of a
// power, so a negative one could index before the table.
void requireScale(int scale)
{
    if (scale < 0)
        throw ArgumentError("Scale must not be negative", "scale", std::to_string(scale));
}

// value × 10^power, or nothing when that leaves 128 bits.
std::optional<Wide> scaleUp(Wide value, int power)
{
    // Zero stays zero at any power, while even 1 × 10^39 is past 2^127.
    if (power > kMaxWidePower)
        return value == 0 ? std::optional<Wide>(0) : std::nullopt;
    Wide result;
    if (__builtin_mul_overflow(value, kWidePowers[power], &result))
        return std::nullopt;
    return result;
}

// value ÷ 10^power, truncated toward zero.
Wide scaleDown(Wide value, int power)
{
    // A 128-bit magnitude is below 10^39, so dividing by any power beyond the table leaves 0.
    return power > kMaxWidePower ? 0 : value / kWidePowers[power];
}

// Comes back empty only when scaling up overflows; scaling down always succeeds. 1299 from scale 3
// to scale 1 becomes 12.
std::optional<Wide> rescaleWide(Wide value, int from, int to)
{
    if (to < from)
        return scaleDown(value, from - to);
    return scaleUp(value, to - from);
}

mpz_class pow10(int power)
{
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(power));
    return result;
}

// The GMP twin of rescaleWide. mpz_tdiv_q truncates toward zero like the built-in division, which
// keeps both paths in agreement for negative values.
mpz_class rescaleBig(const mpz_class& value, int from, int to)
{
    mpz_class result;
    if (to < from)
        mpz_tdiv_q(result.get_mpz_t(), value.get_mpz_t(), pow10(from - to).get_mpz_t());
    else
        result = value * pow10(to - from);
    return result;
}

// GMP's long is 32 bits on some platforms, so 64-bit and 128-bit values cross through bytes.
mpz_class mpzFromWide(Wide value)
{
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest 128-bit value has no positive counterpart in the
    // signed type.
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    const std::uint64_t words[2] = {static_cast<std::uint64_t>(magnitude),
                                    static_cast<std::uint64_t>(magnitude >> 64)};
    mpz_class result;
    // The words go in least significant first, in native byte order. mpz_import reads a magnitude
    // only, so the sign is put back afterwards.
    mpz_import(result.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words);
    if (negative)
        result = -result;
    return result;
}

std::optional<std::int64_t> int64FromMpz(const mpz_class& value)
{
    // Must come before the export, which would write past the single word of magnitude for a
    // longer number.
    if (mpz_sizeinbase(value.get_mpz_t(), 2) > 64)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    // The export drops the sign and writes nothing for zero, so magnitude has to start at 0.
    mpz_export(&magnitude, nullptr, -1, sizeof magnitude, 0, 0, value.get_mpz_t());
    const bool negative = sgn(value) < 0;
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    // The negative range reaches one further: 2^63 is accepted with a minus sign and refused
    // without one.
    if (magnitude > (negative ? kMinMagnitude : kMinMagnitude - 1))
        return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

bool fitsInt64(Wide value)
{
    return value >= std::numeric_limits<std::int64_t>::min() &&
        value <= std::numeric_limits<std::int64_t>::max();
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the run of ASCII digits starting at from.
std::size_t digitRun(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return end - from;
}

} // namespace

// The arithmetic behind Decimal: a 128-bit path for operands held inline and a GMP path for the
// rest; both truncate toward zero, so they agree on every value.
struct DecimalOps {
    static Decimal fromWide(Wide value, int scale)
    {
        if (fitsInt64(value))
            return Decimal(static_cast<std::int64_t>(value), scale);
        return fromBig(mpzFromWide(value), scale);
    }

    // The only place that sets m_big, and only after int64FromMpz has refused the value. Skipping
    // that test would let one number exist in two forms, and equal would then tell them apart.
    static Decimal fromBig(mpz_class value, int scale)
    {
        if (auto small = int64FromMpz(value))
            return Decimal(*small, scale);
        Decimal result(0, scale);
        result.m_big = std::make_shared<const Decimal::Big>(Decimal::Big{std::move(value)});
        return result;
    }

    static mpz_class big(const Decimal& d)
    {
        return d.m_big ? d.m_big->value : mpzFromWide(d.m_small);
    }

    static bool bothInline(const Decimal& a, const Decimal& b) { return !a.m_big && !b.m_big; }

    // An inline value reaches GMP only when scaling up leaves 128 bits. 1.299 at scale 1 is 1299 /
    // 100 = 12, so 1.2.
    static Decimal rescale(const Decimal& d, int to)
    {
        if (!d.m_big) {
            if (auto wide = rescaleWide(d.m_small, d.m_scale, to))
                return fromWide(*wide, to);
        }
        return fromBig(rescaleBig(big(d), d.m_scale, to), to);
    }

    // Both operands are raised to the larger scale, so the sum is exact before it is cut. 0.05 +
    // 0.05 at scale 1 gives 10 at scale 2, then 0.1; cutting the operands first would give 0.0.
    static Decimal add(const Decimal& a, const Decimal& b, int to)
    {
        const int common = std::max(a.m_scale, b.m_scale);
        if (bothInline(a, b)) {
            auto x = scaleUp(a.m_small, common - a.m_scale);
            auto y = scaleUp(b.m_small, common - b.m_scale);
            Wide sum;
            if (x && y && !__builtin_add_overflow(*x, *y, &sum)) {
                if (auto result = rescaleWide(sum, common, to))
                    return fromWide(*result, to);
            }
        }
        mpz_class sum =
            rescaleBig(big(a), a.m_scale, common) + rescaleBig(big(b), b.m_scale, common);
        return fromBig(rescaleBig(sum, common, to), to);
    }

    static Decimal negate(const Decimal& d)
    {
        // The lowest 64-bit value is left to GMP, since its negation, 2^63, does not fit inline.
        if (!d.m_big && d.m_small != std::numeric_limits<std::int64_t>::min())
            return Decimal(-d.m_small, d.m_scale);
        return fromBig(-big(d), d.m_scale);
    }

    // The raw product carries the sum of the two scales. 1.25 × 0.3 at scale 2 is 375 at scale 3,
    // cut to 37, so 0.37.
    static Decimal multiply(const Decimal& a, const Decimal& b, int to)
    {
        const int exact = a.m_scale + b.m_scale;
        if (bothInline(a, b)) {
            const Wide product = Wide{a.m_small} * b.m_small; // two 64-bit factors fit 128 bits
            if (auto result = rescaleWide(product, exact, to))
                return fromWide(*result, to);
        }
        return fromBig(rescaleBig(big(a) * big(b), exact, to), to);
    }

    // Cross-multiplies the scales so that a single integer division yields the result at the
    // target scale. 1.0 / 3 at scale 2 is (10 × 10^2) / (3 × 10^1) = 1000 / 30 = 33, so 0.33. The
    // divisor must not be zero; Decimal::divide checks that.
    static Decimal divide(const Decimal& a, const Decimal& b, int to)
    {
        if (bothInline(a, b)) {
            auto numerator = scaleUp(a.m_small, to + b.m_scale);
            auto denominator = scaleUp(b.m_small, a.m_scale);
            if (numerator && denominator)
                return fromWide(*numerator / *denominator, to);
        }
        mpz_class quotient;
        const mpz_class numerator = big(a) * pow10(to + b.m_scale);
        const mpz_class denominator = big(b) * pow10(a.m_scale);
        mpz_tdiv_q(quotient.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
        return fromBig(std::move(quotient), to);
    }

    // Compares at the larger scale, where nothing is cut off: 1.0 and 1.00 both become 100 and
    // compare as 0.
    static int compare(const Decimal& a, const Decimal& b)
    {
        const int common = std::max(a.m_scale, b.m_scale);
        if (bothInline(a, b)) {
            auto x = scaleUp(a.m_small, common - a.m_scale);
            auto y = scaleUp(b.m_small, common - b.m_scale);
            if (x && y)
                return *x < *y ? -1 : (*x > *y ? 1 : 0);
        }
        const int c =
            cmp(rescaleBig(big(a), a.m_scale, common), rescaleBig(big(b), b.m_scale, common));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    static std::string magnitudeDigits(const Decimal& d)
    {
        if (d.m_big)
            return mpz_class(abs(d.m_big->value)).get_str();
        // Subtracting in unsigned arithmetic gives the right magnitude even for the lowest 64-bit
        // value.
        const std::uint64_t magnitude = d.m_small < 0 ? 0 - static_cast<std::uint64_t>(d.m_small)
                                                      : static_cast<std::uint64_t>(d.m_small);
        return std::to_string(magnitude);
    }

    // Takes the digits with the point already removed: "-0.05" arrives as negative, "005" and
    // scale 2, and is stored as -5.
    static Decimal parseDigits(bool negative, const std::string& digits, int scale)
    {
        constexpr std::size_t kInlineDigits = 18; // 10^18 - 1 fits 63 bits
        const auto firstNonZero = digits.find_first_not_of('0');
        // Zero keeps its scale but loses its sign, so "-0.00" prints as 0.00.
        if (firstNonZero == std::string::npos)
            return Decimal(0, scale);
        // Leading zeros don't count towards the limit. Longer runs go through GMP, and fromBig
        // still brings a 19-digit value inline if it fits.
        if (digits.size() - firstNonZero <= kInlineDigits) {
            std::int64_t value = 0;
            for (std::size_t i = firstNonZero; i < digits.size(); ++i)
                value = value * 10 + (digits[i] - '0');
            return Decimal(negative ? -value : value, scale);
        }
        mpz_class value(digits.substr(firstNonZero), 10);
        return fromBig(negative ? mpz_class(-value) : value, scale);
    }

    static bool equal(const Decimal& a, const Decimal& b)
    {
        if (a.m_scale != b.m_scale)
            return false;
        if (bothInline(a, b))
            return a.m_small == b.m_small;
        // One inline and one GMP value can't be equal, because a number that fits 64 bits is never
        // held in GMP.
        return a.m_big && b.m_big && a.m_big->value == b.m_big->value;
    }

    // Mixes in the scale as equal compares it, so equal decimals hash alike, while 1.0 and 1.00
    // are different keys.
    static std::size_t hash(const Decimal& d)
    {
        std::size_t h = std::hash<int>{}(d.m_scale);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        if (!d.m_big) {
            mix(std::hash<std::int64_t>{}(d.m_small));
            return h;
        }
        const mpz_srcptr z = d.m_big->value.get_mpz_t();
        // Limbs hold only the magnitude, so the sign is mixed in separately, as 0 or 2 for a
        // nonzero value.
        mix(static_cast<std::size_t>(mpz_sgn(z) + 1));
        for (std::size_t i = 0; i < mpz_size(z); ++i)
            mix(static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i))));
        return h;
    }

    static bool isNegative(const Decimal& d)
    {
        return d.m_big ? sgn(d.m_big->value) < 0 : d.m_small < 0;
    }

    static std::optional<std::int64_t> integerPart(const Decimal& d)
    {
        const Decimal whole = rescale(d, 0);
        // After the cut to scale 0, a value still in GMP is beyond 64 bits. A long unscaled value
        // with many decimals can still have an integer part that fits.
        if (whole.m_big)
            return std::nullopt;
        return whole.m_small;
    }
};

Decimal Decimal::parse(std::string_view text)
{
    auto parsed = tryParse(text);
    if (!parsed)
        throw FormatError("Not a decimal number", std::string(text));
    return std::move(*parsed);
}

// Walks the text once and must end exactly at its end. "12.50" has two digits, a point and two
// more, giving "1250" at scale 2.
std::optional<Decimal> Decimal::tryParse(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t intStart = negative ? 1 : 0;
    const std::size_t intDigits = digitRun(text, intStart);
    std::size_t end = intStart + intDigits;
    std::size_t fracDigits = 0;
    if (end < text.size() && text[end] == '.') {
        fracDigits = digitRun(text, end + 1);
        end += 1 + fracDigits;
        // npos can't equal the text's size, so the check below refuses "5." as well.
        if (fracDigits == 0)
            end = std::string_view::npos; // a point needs digits after it
    }
    // Also turns away ".5", "+1", "1e3" and surrounding spaces.
    if (intDigits == 0 || end != text.size())
        return std::nullopt;
    std::string digits(text.substr(intStart, intDigits));
    if (fracDigits > 0)
        digits.append(text.substr(intStart + intDigits + 1, fracDigits));
    return DecimalOps::parseDigits(negative, digits, static_cast<int>(fracDigits));
}

Decimal Decimal::add(const Decimal& other, int scale) const
{
    requireScale(scale);
    return DecimalOps::add(*this, other, scale);
}

// Negation is exact, so only the final sum is cut: 2.5 - 1.2345 = 1.2655 becomes 1.265.
Decimal Decimal::subtractAtScale3(const Decimal& other) const
{
    return DecimalOps::add(*this, DecimalOps::negate(other), 3);
}

Decimal Decimal::multiply(const Decimal& other, int scale) const
{
    requireScale(scale);
    return DecimalOps::multiply(*this, other, scale);
}

Decimal Decimal::divide(const Decimal& other, int scale) const
{
    requireScale(scale);
    // Testing the inline value is enough, as zero is never held in GMP.
    if (other.isZero())
        throw ArgumentError("Division by zero", "other", other.toString());
    return DecimalOps::divide(*this, other, scale);
}

// A larger scale pads with zeros instead of cutting: 2.5 at scale 3 is 2.500.
Decimal Decimal::truncate(int scale) const
{
    requireScale(scale);
    return DecimalOps::rescale(*this, scale);
}

std::int64_t Decimal::roundToInt() const
{
    // Half is 5 at scale 1, signed like the value, so the cut to scale 0 rounds away from zero:
    // 2.5 becomes 3.0 and gives 3, -2.5 gives -3, and 2.49 becomes 2.99 and gives 2.
    const Decimal half(isNegative() ? -5 : 5, 1);
    return add(half, 0).toInt();
}

std::int64_t Decimal::toInt() const
{
    if (auto value = DecimalOps::integerPart(*this))
        return *value;
    throw StateError(toString() + " does not fit in an int");
}

bool Decimal::isNegative() const
{
    return DecimalOps::isNegative(*this);
}

int Decimal::compareTo(const Decimal& other) const
{
    return DecimalOps::compare(*this, other);
}

std::string Decimal::toString() const
{
    std::string digits = DecimalOps::magnitudeDigits(*this);
    // Leaves at least one digit before the point: 5 at scale 2 is padded to "005", then becomes
    // "0.05".
    const auto minimum = static_cast<std::size_t>(m_scale) + 1;
    if (digits.size() < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    if (m_scale > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(m_scale), 1, '.');
    return isNegative() ? "-" + digits : digits;
}

bool Decimal::operator==(const Decimal& other) const
{
    return DecimalOps::equal(*this, other);
}

std::size_t Decimal::hash() const
{
    return DecimalOps::hash(*this);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value)
{
    return out << value.toString();
}

} // namespace pos::core
