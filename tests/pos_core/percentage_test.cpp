// Percentages are written with the decimal sign of the language the money beside them uses.
#include "pos_core/percentage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pos::core {
namespace {

TEST(PercentageText, TakesTheLanguagesDecimalSign)
{
    struct Case {
        const char* locale;
        double percent;
        const char* text;
    };
    // One decimal is kept, and rounding may carry into the whole part: 99.96 becomes 100.0.
    const Case cases[] = {
        {"en", 146.44, "146.4%"},  {"fr", 146.44, "146,4%"},
        {"fr_FR", 12.36, "12,4%"}, {"ru", -3.26, "-3,3%"},
        {"pt_BR", 0, "0,0%"},      {"es", 1234567.8, "1234567,8%"}, // never grouped
        {"ar", 146.44, "146.4%"},  {"hi", 100, "100.0%"},
        {"zh", 99.96, "100.0%"},   {"tr", 7.5, "7,5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(formatPercentage(c.percent, MoneyFormat{}.withLocale(c.locale)), c.text);
    }
}

TEST(PercentageText, OddValuesStayReadable)
{
    const MoneyFormat comma = MoneyFormat{}.withLocale("fr");
    // At one decimal -0.04 rounds to zero, so the sign has to be settled after rounding, not from
    // the input.
    EXPECT_EQ(formatPercentage(-0.04, comma), "0,0%") << "no minus before a zero";
    EXPECT_EQ(formatPercentage(std::numeric_limits<double>::quiet_NaN(), comma), "");
    EXPECT_EQ(formatPercentage(std::numeric_limits<double>::infinity(), comma), "");
    EXPECT_EQ(formatPercentage(1e20, comma), "100000000000000000000,0%") << "every digit";
    EXPECT_EQ(formatPercentage(-1e20, comma), "-100000000000000000000,0%");
    // The largest double has 309 whole digits; with the minus, the decimal sign, one decimal and
    // the percent sign that makes 313.
    EXPECT_EQ(formatPercentage(-1.7976931348623157e308, comma).size(), 313u) << "the largest";
}

TEST(PercentageText, FollowsTheProcessWideFormat)
{
    // The format is shared by the whole process, so it is kept here and put back below; other
    // tests would otherwise run with French signs.
    const MoneyFormat before = MoneyFormat::current();
    MoneyFormat::useLocale("fr");
    EXPECT_EQ(formatPercentage(50.26), "50,3%");
    MoneyFormat::replaceCurrent(before);
    // Which format was in force before is not known here, so the expected sign is taken from it.
    EXPECT_EQ(formatPercentage(50.26), before.decimal == ',' ? "50,3%" : "50.3%");
}

} // namespace
} // namespace pos::core
