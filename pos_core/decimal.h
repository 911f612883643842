// Exact decimal arithmetic with an explicit result scale on every operation; quantities,
// rates and discounts go through it so that no selling figure ever meets a binary float.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pos::core {

// An exact decimal number: an unbounded integer (the unscaled value) times 10^-scale.
// Quantities, pack factors, rates and discount values; never money, which stays in int64 minor
// units and only passes through here for a multiplication or division.
//
// Every operation names the scale of its result and truncates toward zero to reach it; rounding
// happens only in roundToInt. The scale is part of the identity: 1.0 != 1.00, yet
// compareTo finds them equal.
//
// Unscaled values that fit 64 bits are held inline and computed with 128-bit arithmetic, so the
// pricing of a till keystroke never allocates; larger ones move to a shared GMP integer.
class Decimal {
public:
    // Zero at scale 0.
    constexpr Decimal() = default;

    static const Decimal zero;

    // Reads "-?digits(.digits)?"; throws FormatError("Not a decimal number").
    static Decimal parse(std::string_view text);
    // The same reading; none for text that is no decimal number.
    static std::optional<Decimal> tryParse(std::string_view text);
    static Decimal fromInt(std::int64_t n) { return Decimal(n, 0); }

    Decimal add(const Decimal& other, int scale) const;
    // The difference, always at scale 3 whatever the operands' scales.
    Decimal subtractAtScale3(const Decimal& other) const;
    Decimal multiply(const Decimal& other, int scale) const;
    // Truncated toward zero at the target scale; throws ArgumentError("Division by zero").
    Decimal divide(const Decimal& other, int scale) const;
    Decimal truncate(int scale) const;

    // Half away from zero; throws StateError("<value> does not fit in an int") beyond 64 bits.
    std::int64_t roundToInt() const;
    // The integer part (toward zero); throws StateError beyond 64 bits.
    std::int64_t toInt() const;

    bool isZero() const { return !m_big && m_small == 0; }
    bool isNegative() const;
    int scale() const { return m_scale; }
    // Negative, 0 or positive, whatever the two scales.
    int compareTo(const Decimal& other) const;

    // Digits with the scale's decimals kept, trailing zeros included: 1.500, -0.05, 7.
    std::string toString() const;

    // Same scale and same unscaled value.
    bool operator==(const Decimal& other) const;
    std::size_t hash() const;

private:
    struct Big;
    friend struct DecimalOps;

    constexpr Decimal(std::int64_t unscaled, int scale) : m_small(unscaled), m_scale(scale) {}

    // m_small holds the unscaled value unless m_big is set; a value that fits 64 bits is always
    // held inline, so equal values have one representation.
    std::int64_t m_small = 0;
    std::shared_ptr<const Big> m_big;
    int m_scale = 0;
};

inline const Decimal Decimal::zero{};

// Writes toString(), so failed comparisons and logs show the number.
std::ostream& operator<<(std::ostream& out, const Decimal& value);

} // namespace pos::core

template <>
struct std::hash<pos::core::Decimal> {
    std::size_t operator()(const pos::core::Decimal& value) const noexcept { return value.hash(); }
};
