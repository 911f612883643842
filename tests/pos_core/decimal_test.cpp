/*
 * Tests Decimal, a number made of digits and a scale, on both sides of the 64-bit edge. The first
 * tests fix its text form and identity: the scale counts for equality and hash but not for
 * compareTo. The next ones fix the arithmetic, where results are cut toward zero, and the
 * conversion to 64-bit integers, which refuses what does not fit. At the end a seeded random test
 * compares the operations with the same rules written directly on GMP integers.
 */
#include "pos_core/decimal.h"
#include "pos_core/errors.h"
#include "tests/pos_core/expectations.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

namespace pos::core {
namespace {

using test::dec;

TEST(DecimalText, ParsesAndPrintsWithItsScale)
{
    struct Case {
        const char* text;
        const char* printed;
        int scale;
        bool negative;
    };
    // Leading zeros go and trailing ones stay, because they make up the scale. A negative zero
    // loses its sign but keeps its scale. The 19-digit entries are the lowest 64-bit integer and
    // the first value above the highest one.
    const Case cases[] = {
        {"1.50", "1.50", 2, false},
        {"007", "7", 0, false},
        {"-0.5", "-0.5", 1, true},
        {"-0", "0", 0, false},
        {"-0.0", "0.0", 1, false},
        {"0.005", "0.005", 3, false},
        {"-9223372036854775808", "-9223372036854775808", 0, true},
        {"9223372036854775808", "9223372036854775808", 0, false},
        {"-123456789012345678901234567890.125", "-123456789012345678901234567890.125", 3, true},
        {"000000000000000000000000012.5", "12.5", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal value = Decimal::parse(c.text);
        EXPECT_EQ(value.toString(), c.printed);
        EXPECT_EQ(value.scale(), c.scale);
        EXPECT_EQ(value.isNegative(), c.negative);
        // Printing must lose nothing, the scale included, or the value read back would not be
        // equal.
        EXPECT_EQ(Decimal::parse(value.toString()), value);
    }
}

TEST(DecimalText, RefusesAnythingButPlainDigits)
{
    // Digits are needed on both sides of a point, and the only sign allowed is one leading minus.
    // Spaces, a line end and digits outside ASCII are refused as well.
    const char* refused[] = {"+1", ".5", "5.",  "1e3", " 1",       "1 ",   "1,5", "1.2.3",
                             "",   "-",  "-.5", "1\n", "\xd9\xa1", "0x10", "--1", "1.-5"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const auto error = test::caught<FormatError>([&] { Decimal::parse(text); });
        ASSERT_TRUE(error);
        EXPECT_STREQ(error->what(), "Not a decimal number");
        EXPECT_EQ(error->source(), text);
    }
}

TEST(DecimalIdentity, ScaleTakesPartInEqualityButNotInComparison)
{
    EXPECT_FALSE(dec("1.0") == dec("1.00"));
    EXPECT_EQ(dec("1.0").compareTo(dec("1.00")), 0);
    EXPECT_GT(dec("2.5").compareTo(dec("2.49999")), 0);
    EXPECT_LT(dec("-2.5").compareTo(dec("-2.49999")), 0);
    EXPECT_GT(dec("100000000000000000000000").compareTo(dec("99999999999999999999999.999")), 0);
    // Truncating to a larger scale pads with zeros. The number stays the same but the value is no
    // longer equal to 1.5.
    EXPECT_EQ(dec("1.5").truncate(3), dec("1.500"));
    EXPECT_FALSE(dec("1.5").truncate(3) == dec("1.5"));
    EXPECT_EQ(Decimal::zero, Decimal::fromInt(0));
    EXPECT_TRUE(dec("-0.000").isZero());
}

TEST(DecimalIdentity, EqualValuesHashEqually)
{
    const std::unordered_set<Decimal> set = {dec("1.50"), dec("123456789012345678901234.5")};
    // The lookup uses a value reached by truncation, so it succeeds only if the hash depends on
    // number and scale and not on how the value was made.
    EXPECT_EQ(set.count(dec("1.5").truncate(2)), 1u);
    EXPECT_EQ(set.count(dec("123456789012345678901234.50").truncate(1)), 1u);
    EXPECT_EQ(set.count(dec("1.500")), 0u);
    // A big value brought back into 64 bits is the same value as one parsed small.
    EXPECT_EQ(dec("9223372036854775808").subtractAtScale3(dec("1")).truncate(0),
              dec("9223372036854775807"));
    EXPECT_EQ(dec("9223372036854775808").subtractAtScale3(dec("1")).truncate(0).hash(),
              dec("9223372036854775807").hash());
}

TEST(DecimalArithmetic, TruncatesTowardZeroAtTheNamedScale)
{
    enum class Op { add, subtract, multiply, divide, truncate };
    // For truncate, b is empty and never parsed. For subtract, scale plays no part, because
    // subtractAtScale3 fixes it at three decimals; that is why entries with scale 0 expect results
    // such as 1.234.
    struct Case {
        Op op;
        const char* a;
        const char* b;
        int scale;
        const char* expected;
    };
    // Cutting toward zero shows best on negative results: 2 / -0.7 is -2.857…, which gives -2.85,
    // while flooring or rounding would give -2.86. A result cut down to zero has no minus sign.
    const Case cases[] = {
        {Op::truncate, "1.9999", "", 3, "1.999"},
        {Op::truncate, "-1.9999", "", 3, "-1.999"},
        {Op::truncate, "1.5", "", 3, "1.500"},
        {Op::truncate, "123456789012345678901.9999", "", 0, "123456789012345678901"},
        {Op::truncate, "-0.0009", "", 3, "0.000"},
        {Op::divide, "1", "3", 3, "0.333"},
        {Op::divide, "-1", "3", 3, "-0.333"},
        {Op::divide, "2", "-0.7", 2, "-2.85"},
        {Op::divide, "100000000000000000000000", "3", 2, "33333333333333333333333.33"},
        {Op::divide, "1", "0.000000000000000000000000000000000000000007", 0,
         "142857142857142857142857142857142857142857"},
        {Op::subtract, "1.23456", "0", 0, "1.234"},
        {Op::subtract, "0.0001", "0", 0, "0.000"},
        {Op::subtract, "2", "3.5", 0, "-1.500"},
        {Op::add, "9223372036854775807", "1", 0, "9223372036854775808"},
        {Op::add, "-9223372036854775808", "-0.9", 1, "-9223372036854775808.9"},
        {Op::add, "0.5", "0.25", 1, "0.7"},
        {Op::add, "-0.5", "-0.25", 1, "-0.7"},
        {Op::multiply, "1.234", "999", 3, "1232.766"},
        {Op::multiply, "-1.234", "0.5", 2, "-0.61"},
        {Op::multiply, "9223372036854775807", "9223372036854775807", 0,
         "85070591730234615847396907784232501249"},
        {Op::multiply, "12345678901234567890123", "0.001", 3, "12345678901234567890.123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + std::string(" ") + c.b + " @" + std::to_string(c.scale));
        const Decimal a = dec(c.a);
        Decimal result;
        switch (c.op) {
        case Op::add:
            result = a.add(dec(c.b), c.scale);
            break;
        case Op::subtract:
            result = a.subtractAtScale3(dec(c.b));
            break;
        case Op::multiply:
            result = a.multiply(dec(c.b), c.scale);
            break;
        case Op::divide:
            result = a.divide(dec(c.b), c.scale);
            break;
        case Op::truncate:
            result = a.truncate(c.scale);
            break;
        }
        EXPECT_EQ(result.toString(), c.expected);
        // Equal text does not prove an equal value, so the result is also compared with the parsed
        // expectation.
        EXPECT_EQ(result, dec(c.expected));
    }
}

TEST(DecimalArithmetic, DivisionByZeroIsRefused)
{
    // A zero divisor is recognised at any scale, and the error reports it with its decimals.
    const auto error = test::caught<ArgumentError>([] { dec("2").divide(dec("0.000"), 3); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "Division by zero");
    EXPECT_EQ(error->name(), "other");
    EXPECT_EQ(error->value(), "0.000");
}

TEST(DecimalConversion, RoundsHalfAwayFromZero)
{
    // Halves go away from zero, so 2.5 gives 3 and not the even 2. The last two entries land
    // exactly on the ends of the 64-bit range once rounded.
    const std::pair<const char*, std::int64_t> cases[] = {{"0.5", 1},
                                                          {"-0.5", -1},
                                                          {"0.4999999", 0},
                                                          {"2.5", 3},
                                                          {"-2.5", -3},
                                                          {"2.4999", 2},
                                                          {"-9223372036854775808.4", INT64_MIN},
                                                          {"9223372036854775806.5", INT64_MAX}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(dec(text).roundToInt(), expected);
    }
}

TEST(DecimalConversion, ToIntKeepsTheIntegerPartWithin64Bits)
{
    // The fraction is cut before the range is checked, so a value slightly above INT64_MAX still
    // fits.
    EXPECT_EQ(dec("9223372036854775807.9").toInt(), INT64_MAX);
    EXPECT_EQ(dec("-9223372036854775808").toInt(), INT64_MIN);
    EXPECT_EQ(dec("-9223372036854775808.999").toInt(), INT64_MIN);
    EXPECT_EQ(dec("-1.9").toInt(), -1);
    // The last entry has no message because only roundToInt refuses it: the half carries it to
    // 9223372036854775808, while toInt would cut it to INT64_MAX.
    const std::pair<const char*, const char*> refused[] = {
        {"9223372036854775808", "9223372036854775808 does not fit in an int"},
        {"-9223372036854775809.5", "-9223372036854775809.5 does not fit in an int"},
        {"9223372036854775807.5", nullptr}, // through roundToInt
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(dec(text).roundToInt(), StateError);
        if (message) {
            const auto error = test::caught<StateError>([&] { dec(text).toInt(); });
            ASSERT_TRUE(error);
            EXPECT_STREQ(error->what(), message);
        }
    }
}

// The 128-bit path and the GMP path must agree on every value: compare each operation with
// the same rule written directly on GMP integers, over values around the 64-bit edge.
class DecimalReference : public ::testing::Test {
protected:
    // n must not be negative: the cast to unsigned long would turn it into a huge exponent.
    static mpz_class pow10(int n)
    {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n));
        return p;
    }
    // Moves an unscaled integer from one scale to another. Raising the scale is exact; lowering it
    // divides with mpz_tdiv_q, which cuts toward zero. From scale 3 to 1, -1999 becomes -19, where
    // a floor division would give -20.
    static mpz_class rescale(const mpz_class& v, int from, int to)
    {
        if (to >= from)
            return v * pow10(to - from);
        mpz_class q;
        mpz_tdiv_q(q.get_mpz_t(), v.get_mpz_t(), pow10(from - to).get_mpz_t());
        return q;
    }
    // Prints an unscaled integer the way Decimal does. Zeros are put in front until one digit is
    // left before the point: -5 at scale 3 goes from 5 to 0005, then 0.005, then -0.005. The sign
    // is added last, and zero gets none.
    static std::string text(const mpz_class& unscaled, int scale)
    {
        std::string digits = mpz_class(abs(unscaled)).get_str();
        if (digits.size() < static_cast<std::size_t>(scale) + 1)
            digits.insert(0, scale + 1 - digits.size(), '0');
        if (scale > 0)
            digits.insert(digits.size() - scale, ".");
        return (sgn(unscaled) < 0 ? "-" : "") + digits;
    }

    // The fixed seed draws the same values in every run, so a failure can be repeated. An added or
    // removed draw changes all the values after it.
    std::mt19937_64 m_random{20261217};

    // Draws an unscaled integer and a scale from 0 to 7. The integer comes from the edge list, the
    // whole 64-bit range, the numbers below 100000, or a 64-bit number times 10^12, which usually
    // lies beyond 64 bits.
    std::pair<mpz_class, int> randomValue()
    {
        static const char* const edges[] = {
            "9223372036854775807", "-9223372036854775808", "1", "0", "-1",
            "999999999999999999",  "18446744073709551616"};
        const int scale = static_cast<int>(m_random() % 8);
        mpz_class unscaled;
        switch (m_random() % 4) {
        case 0:
            unscaled = mpz_class(edges[m_random() % std::size(edges)]);
            break;
        case 1:
            // Goes through text so that the value does not depend on how wide long is on the
            // platform.
            unscaled = mpz_class(std::to_string(static_cast<std::int64_t>(m_random())));
            break;
        case 2:
            unscaled = mpz_class(std::to_string(static_cast<std::int64_t>(m_random() % 100000)));
            break;
        default:
            unscaled = mpz_class(std::to_string(static_cast<std::int64_t>(m_random()))) * pow10(12);
            break;
        }
        // Besides mixing the signs, this turns the edge -9223372036854775808 into a value one past
        // INT64_MAX.
        if (m_random() % 2)
            unscaled = -unscaled;
        return {unscaled, scale};
    }
};

TEST_F(DecimalReference, AgreesWithDirectBigIntegerArithmetic)
{
    for (int round = 0; round < 4000; ++round) {
        const auto [ua, sa] = randomValue();
        const auto [ub, sb] = randomValue();
        // Runs from 0 to 8, while operand scales end at 7, so results are padded as well as cut.
        const int target = static_cast<int>(m_random() % 9);
        const Decimal a = Decimal::parse(text(ua, sa));
        const Decimal b = Decimal::parse(text(ub, sb));
        SCOPED_TRACE(a.toString() + " , " + b.toString() + " @" + std::to_string(target));

        // Both operands are raised to the larger scale, which is exact, and only the sum is cut.
        // Cutting first would turn 0.05 + 0.05 at scale 1 into 0.0 instead of 0.1.
        const int common = std::max(sa, sb);
        const mpz_class sum = rescale(ua, sa, common) + rescale(ub, sb, common);
        EXPECT_EQ(a.add(b, target).toString(), text(rescale(sum, common, target), target));
        // Multiplying unscaled integers adds their scales, so the exact product stands at sa + sb
        // before the single cut.
        EXPECT_EQ(a.multiply(b, target).toString(),
                  text(rescale(ua * ub, sa + sb, target), target));
        EXPECT_EQ(a.truncate(target).toString(), text(rescale(ua, sa, target), target));
        EXPECT_EQ(a.compareTo(b), sgn(rescale(ua, sa, common) - rescale(ub, sb, common)));
        // A zero divisor is left out: divide throws on it, and GMP cannot divide by zero either.
        if (sgn(ub) != 0) {
            mpz_class q;
            // Powers of ten are moved to whichever side keeps both numbers whole, so only the
            // division cuts. For 2 / -0.7 at scale 2, n is 2 × 10^3 and d is -7, which gives -285,
            // printed as -2.85.
            const mpz_class n = ua * pow10(target + sb);
            const mpz_class d = ub * pow10(sa);
            mpz_tdiv_q(q.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
            EXPECT_EQ(a.divide(b, target).toString(), text(q, target));
        }
    }
}

} // namespace
} // namespace pos::core
