// Names in the order a person counts them, whatever script their digits are in, and an order a
// sort can rely on whatever bytes it is given.
#include "pos_core/natural_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pos::core {
namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(NaturalCompareTest, NumbersInANameCompareByTheirValue)
{
    const std::string nines(5000, '9');
    const std::string tenThousandDigits(10000, '7');
    const struct {
        std::string a;
        std::string b;
        int order;
    } cases[] = {
        {"Design 2", "Design 10", -1},
        {"Design 10", "Design 9", 1},
        {"Design 10", "Design 10", 0},
        {"Design", "Design 1", -1},
        {"01", "1", -1}, // even but for a leading zero: told apart by the bytes, never equal
        {"a01b", "a1a", 1},
        {"007", "8", -1},
        {"000", "0", 1},
        {"0", "", 1},
        {"Pack 010 x 3", "Pack 10 x 2", 1}, // a leading zero counts only when all else is even
        {"2 x 10", "2 x 9", 1},
        {"a2", "a10b", -1},
        {"99999999999999999999", "100000000000000000000", -1}, // past any integer type
        {nines, "1" + std::string(5000, '0'), -1},
        {"0000000000000000000000000001", "2", -1},
        {tenThousandDigits + "6", tenThousandDigits + "8", -1},
        {"", "", 0},
        {"", "0", -1},
        {"Box", "box", -1}, // other characters by their bytes
        {"Ä 2", "Ä 10", -1},
        // Digits of every script count: Arabic-Indic, the Persian and Urdu ones, Devanagari,
        // full width, and a run that mixes them.
        {"١٠", "٢", 1},
        {"تصميم ٢", "تصميم ١٠", -1},
        {"ڈیزائن ۲", "ڈیزائن ۱۰", -1},
        {"डिज़ाइन २", "डिज़ाइन १०", -1},
        {"２", "１０", -1},
        {"1٠", "9", 1},
        {"Design 2", "Design ٢", -1}, // the same number in two scripts: the bytes decide
        // A number of any script stands where '0' does among the other characters.
        {"x10", "xa", -1},
        {"x٢", "xa", -1},
        {"x-1", "x1", -1},
        {"x٢", "x!", 1},
        {"x٢", "xف", -1}, // a letter whose first byte is also a digit's
        // Bytes that are no UTF-8 are bytes, never digits.
        {"\xff", "\xfe", 1},
        {"\xa2", "2", 1},
        {"a\xd9", "a\xd9\xa2", 1},
        {"\xd9\xa2\xa2", "\xd9\xa2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.substr(0, 40) + " / " + c.b.substr(0, 40));
        EXPECT_EQ(sign(naturalCompare(c.a, c.b)), c.order);
        EXPECT_EQ(sign(naturalCompare(c.b, c.a)), -c.order) << "the same order read backwards";
    }
}

// A sort trusts its comparison to be an order: never a before b before c before a. The names
// mix what the rules above treat apart, so a rule that slips shows as a broken triple.
TEST(NaturalCompareTest, EveryTripleOfHostileNamesIsOrderedOneWay)
{
    const std::vector<std::string> names{
        "",         "0",      "00",        "000",
        "01",       "1",      "١",         "۱",
        "१",        "１",     "2",         "٢",
        "10",       "١٠",     "1٠",        "010",
        "9",        "x",      "x ",        "x!",
        "x0",       "x1",     "x٢",        "x10",
        "xa",       "xف",     "x\xd9",     "x\xd9\xa2\xa2",
        "\xa2",     "\xff",   "Design 2",  "Design 10",
        "Design ٢", "Design", "Design 02", "a1b2",
        "a01b2",    "a1b02",  "a1b10",     "99999999999999999999",
    };
    for (const std::string& a : names) {
        EXPECT_EQ(naturalCompare(a, a), 0) << a;
        for (const std::string& b : names) {
            const int ab = sign(naturalCompare(a, b));
            ASSERT_EQ(ab, -sign(naturalCompare(b, a))) << a << " / " << b;
            ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
            for (const std::string& c : names)
                if (ab < 0 && sign(naturalCompare(b, c)) < 0)
                    ASSERT_LT(naturalCompare(a, c), 0) << a << " < " << b << " < " << c;
        }
    }
}

TEST(NaturalCompareTest, DesignsOfAnyScriptSortAsTheyCount)
{
    std::vector<std::string> names{"Design 10", "Design ٣", "Design 2", "Design",
                                   "Design ١١", "Design 1", "Design 02"};
    std::ranges::sort(
        names, [](const std::string& a, const std::string& b) { return naturalCompare(a, b) < 0; });
    EXPECT_EQ(names,
              (std::vector<std::string>{"Design", "Design 1", "Design 02", "Design 2", "Design ٣",
                                        "Design 10", "Design ١١"}));
}

} // namespace
} // namespace pos::core
