// Reading the cash count of a close: which lines are valid, and what each line and the whole
// count come to, without wrapping past 64 bits.
#include "pos_app/screens/shift/cash_count.h"
#include "pos_core/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace pos::test {
namespace {

using app::CountLine;

// One count as typed and what it should come to. An empty total means countedCash must refuse the
// lines, which is different from a total of 0.
struct CountCase {
    const char* what;
    std::vector<CountLine> lines;
    std::optional<std::int64_t> total; // none: the count is invalid
};

// Builds a number by its length. Twenty nines are about 1e20, past the 64-bit limit of about
// 9.2e18.
QString nines(int digits)
{
    return QString(digits, QLatin1Char('9'));
}

TEST(CashCount, ValidatesEveryLineAndTotalsTheCount)
{
    // The typed values are read by the chosen locale, so "0.50" needs a point as the decimal sign.
    core::MoneyFormat::useLocale("en");
    // Totals are in minor units: 1000 x 3 and 50 x 2 make 3100.00, so 310000. In the last case
    // each line fits alone, 5e18 and 6e18, but their sum of 1.1e19 does not.
    const std::vector<CountCase> cases = {
        {"nothing typed", {{}, {}}, 0},
        {"blanks only", {{QStringLiteral("  "), QStringLiteral(" ")}}, 0},
        {"two notes",
         {{QStringLiteral("1000"), QStringLiteral("3")},
          {QStringLiteral("50"), QStringLiteral("2")}},
         310000},
        {"a count of 0 is valid", {{QStringLiteral("20"), QStringLiteral("0")}}, 0},
        {"coins with decimals", {{QStringLiteral("0.50"), QStringLiteral("7")}}, 350},
        {"a value alone", {{QStringLiteral("20"), {}}}, std::nullopt},
        {"a count alone", {{{}, QStringLiteral("4")}}, std::nullopt},
        {"the same value twice",
         {{QStringLiteral("20"), QStringLiteral("1")},
          {QStringLiteral("20.00"), QStringLiteral("2")}},
         std::nullopt},
        {"a value of 0", {{QStringLiteral("0"), QStringLiteral("1")}}, std::nullopt},
        {"seven digits", {{QStringLiteral("1"), QStringLiteral("9999999")}}, 999999900},
        {"eight digits", {{QStringLiteral("1"), QStringLiteral("12345678")}}, std::nullopt},
        {"twenty nines as the value", {{nines(20), QStringLiteral("1")}}, std::nullopt},
        {"three decimals", {{QStringLiteral("0.005"), QStringLiteral("1")}}, std::nullopt},
        // 9.2e18 minor units fit; times 7 they do not.
        {"a line beyond 64 bits",
         {{QStringLiteral("92233720368547758.07"), QStringLiteral("7")}},
         std::nullopt},
        {"a total beyond 64 bits",
         {{QStringLiteral("50000000000000000"), QStringLiteral("1")},
          {QStringLiteral("60000000000000000"), QStringLiteral("1")}},
         std::nullopt},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto counted = app::countedCash(c.lines);
        // Checked before the total, so that a refusal is compared as a refusal and an accepted
        // count is not read from an empty result.
        ASSERT_EQ(counted.has_value(), c.total.has_value());
        if (counted) {
            EXPECT_EQ(app::countedTotal(*counted), c.total);
        }
    }
}

TEST(CashCount, KeepsTheLinesInOrderWithTheirCounts)
{
    core::MoneyFormat::useLocale("en");
    // The blank line in the middle is dropped without refusing the count, the spaces around 100
    // are ignored, and the line with a count of 0 stays.
    const auto counted = app::countedCash({{QStringLiteral(" 100 "), QStringLiteral("2")},
                                           {},
                                           {QStringLiteral("20"), QStringLiteral("0")}});
    ASSERT_TRUE(counted);
    ASSERT_EQ(counted->size(), 2u);
    EXPECT_EQ((*counted)[0].value, 10000);
    EXPECT_EQ((*counted)[0].count, 2);
    EXPECT_EQ((*counted)[1].value, 2000);
    EXPECT_EQ((*counted)[1].count, 0);
}

// The amount beside a line is more lenient than the whole count: 20 x 12345678 still gives
// 24691356000 here, though countedCash refuses eight digits.
TEST(CashCount, ALineShowsItsAmountOrADashBeyond64Bits)
{
    core::MoneyFormat::useLocale("en");
    const struct {
        CountLine line;
        // In minor units; empty when the product or the typed count does not fit, which is where
        // the page shows a dash.
        std::optional<std::int64_t> amount;
    } cases[] = {
        {{QStringLiteral("20"), QStringLiteral("3")}, 6000},
        {{QStringLiteral("abc"), QStringLiteral("3")}, 0}, // an unreadable value counts as 0
        {{QStringLiteral("20"), {}}, 0},                   // so does a missing count
        {{QStringLiteral("20"), QStringLiteral("12345678")}, 24691356000},
        {{QStringLiteral("92233720368547758.07"), QStringLiteral("2")}, std::nullopt},
        {{QStringLiteral("1"), nines(20)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.line.value + QLatin1Char('x') + c.line.count).toStdString());
        EXPECT_EQ(app::lineAmount(c.line), c.amount);
    }
}

} // namespace
} // namespace pos::test
