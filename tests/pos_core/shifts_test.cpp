/*
 * Checks the figures of a cash register shift and its closing count. ShiftSummary::of folds
 * movements, opening cash, returns and sales into totals, per-method maps and the cash expected in
 * the drawer; close() then sets a count of denominations against that expectation and yields a
 * ZReport. Sums that leave the 64-bit range are refused as validation failures naming the figure,
 * so the tests cover both ordinary arithmetic and values at its limits.
 */
#include "pos_core/shifts.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>

namespace pos::core {
namespace {

using test::expectViolation;

// Float 5000; sale A 1200 cash with 1500 handed over; sale B 800 by card; sale C 600 cash,
// voided; a return of 200 refunded in cash; 1000 in, 250 out.
class ExampleShift : public ::testing::Test {
protected:
    // Builds the summary anew on each call, so the cases that close a shift share no state.
    ShiftSummary summary() const
    {
        const std::vector<ShiftSale> sales = {
            {.subtotal = 1300,
             .discountTotal = 100,
             .taxTotal = 150,
             .total = 1200,
             .changeGiven = 300,
             .payments = {{"cash", 1200, 1500}}},
            {.subtotal = 800,
             .taxTotal = 100,
             .total = 800,
             .payments = {{"card", 800, std::nullopt}}},
            {.subtotal = 600, .total = 600, .payments = {{"cash", 600, 600}}, .voided = true},
        };
        const std::vector<ShiftReturn> returns = {{200, {{"cash", 200}}}};
        const std::vector<CashMovement> movements = {{CashMovementType::cashIn, 1000},
                                                     {CashMovementType::cashOut, 250}};
        return ShiftSummary::of(movements, 5000, returns, sales);
    }
};

TEST_F(ExampleShift, FiguresAndExpectedCash)
{
    const ShiftSummary s = summary();
    EXPECT_EQ(s.openingCash, 5000);
    // A voided sale stays in the count, the gross and the net: 1300 + 800 + 600 = 2700 and 1200 +
    // 800 + 600 = 2600. It is reported again in voidCount and voidTotal, so anyone who wants net
    // sales without voids has to subtract voidTotal.
    EXPECT_EQ(s.saleCount, 3);
    EXPECT_EQ(s.grossSales, 2700);
    EXPECT_EQ(s.discountTotal, 100);
    EXPECT_EQ(s.taxTotal, 250);
    EXPECT_EQ(s.netSales, 2600);
    EXPECT_EQ(s.voidCount, 1);
    EXPECT_EQ(s.voidTotal, 600);
    EXPECT_EQ(s.returnCount, 1);
    EXPECT_EQ(s.returnTotal, 200);
    EXPECT_EQ(s.cashIn, 1000);
    EXPECT_EQ(s.cashOut, 250);
    // The fields are amount, tendered and change. Cash also includes the voided sale: 1200 + 600 =
    // 1800 and 1500 + 600 = 2100. Card has nothing tendered, so its last two fields are unset, not
    // 0.
    const std::map<std::string, MethodTotal> byMethod = {
        {"card", {800, std::nullopt, std::nullopt}}, {"cash", {1800, 2100, 300}}};
    EXPECT_EQ(s.byMethod, byMethod);
    EXPECT_EQ(s.refundsByMethod,
              (std::map<std::string, MethodTotal>{{"cash", {200, std::nullopt, std::nullopt}}}));
    // Starts from cash tendered, not the cash amount, which is why the 300 change must come off.
    // The 600 is the voided sale's cash, taken out again because 2100 includes it. The result is
    // 6750.
    EXPECT_EQ(s.expectedCash, 2100 + 5000 + 1000 - 300 - 200 - 600 - 250);
}

TEST_F(ExampleShift, CloseSetsCountAgainstExpected)
{
    struct Case {
        const char* name;
        std::vector<Denomination> count;
        std::int64_t counted;
        std::int64_t variance;
    };
    // Variance is counted minus expected, so a shortage is negative: 6000 + 500 + 200 = 6700 gives
    // −50. An empty count is accepted as 0 and not treated as missing.
    const Case cases[] = {
        {"exact", {{2000, 3}, {500, 1}, {50, 5}}, 6750, 0},
        {"short", {{2000, 3}, {500, 1}, {50, 4}}, 6700, -50},
        {"empty", {}, 0, -6750},
        {"zero counts add nothing", {{2000, 3}, {1000, 0}, {500, 1}, {50, 5}}, 6750, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZReport report = summary().close(c.count);
        EXPECT_EQ(report.countedCash, c.counted);
        EXPECT_EQ(report.variance, c.variance);
        EXPECT_EQ(report.summary.expectedCash, 6750);
    }
}

TEST_F(ExampleShift, CloseRefusesCountsThatCannotBeCash)
{
    struct Case {
        const char* name;
        std::vector<Denomination> count;
        const char* field;
    };
    // The field names the zero-based entry where the check fails. INT64_MAX / 2 + 1 is 2^62, so
    // doubling it gives 2^63, one past the limit. In the last case the first product, 2^63 − 2,
    // still fits, and adding 2 from the second entry does not.
    const Case cases[] = {
        {"negative count", {{2000, 3}, {500, -1}}, "denominations.1.count"},
        {"value times count beyond 64 bits", {{INT64_MAX / 2 + 1, 2}}, "denominations.0.count"},
        {"sum beyond 64 bits", {{INT64_MAX / 2, 2}, {2, 1}}, "denominations.1.count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectViolation([&] { summary().close(c.count); }, "validation_failed",
                        std::string(c.field));
    }
}

TEST(ShiftFigures, EmptyShiftExpectsTheFloat)
{
    const ShiftSummary s = ShiftSummary::of({}, 5000, {}, {});
    EXPECT_EQ(s.saleCount, 0);
    EXPECT_EQ(s.netSales, 0);
    EXPECT_TRUE(s.byMethod.empty());
    EXPECT_TRUE(s.refundsByMethod.empty());
    EXPECT_EQ(s.expectedCash, 5000);
}

TEST(ShiftFigures, CardOnlyShiftHasNoCashTakings)
{
    const std::vector<ShiftSale> sales = {
        {.total = 900, .payments = {{"card", 900, std::nullopt}}},
        {.total = 100, .payments = {{"mobile_money", 100, std::nullopt}}}};
    const std::vector<ShiftReturn> returns = {{300, {{"cash", 120}, {"card", 180}}}};
    const std::vector<CashMovement> movements = {{CashMovementType::cashIn, 400},
                                                 {CashMovementType::cashOut, 50}};
    const ShiftSummary s = ShiftSummary::of(movements, 1000, returns, sales);
    // A method nobody paid with has no entry at all, so look it up with count or find before using
    // at.
    EXPECT_EQ(s.byMethod.count("cash"), 0u);
    EXPECT_EQ(s.byMethod.at("mobile_money").amount, 100);
    EXPECT_EQ(s.refundsByMethod.at("card").amount, 180);
    // Cash refunds leave the drawer even when no cash was taken: only the 120 refunded in cash
    // counts, not the 180 to card, giving 1230.
    EXPECT_EQ(s.expectedCash, 1000 + 400 - 50 - 120);
}

TEST(ShiftFigures, AFigureBeyond64BitsIsRefusedNeverWrapped)
{
    constexpr std::int64_t most = INT64_MAX;
    // Every figure here fits by itself. With a float of 1, tendered minus change would end at 1,
    // but adding the float to INT64_MAX already overflows, so the refusal applies to the running
    // sum and not just to the result.
    const ShiftSale big{.subtotal = most,
                        .discountTotal = most,
                        .taxTotal = most,
                        .total = most,
                        .changeGiven = most,
                        .payments = {{"cash", most, most}}};
    struct Case {
        const char* field;
        std::vector<ShiftSale> sales;
        std::vector<ShiftReturn> returns;
        std::vector<CashMovement> movements;
        std::int64_t openingCash = 0;
    };
    // Each row leaves unrelated fields at zero or unset, so that only the named figure can
    // overflow. The tendered row, for instance, uses amounts of 0 to keep payments.amount in
    // range. The cash_out row for expected_cash reaches −2 − INT64_MAX, one below the 64-bit
    // minimum.
    const Case cases[] = {
        {"gross_sales", {{.subtotal = most}, {.subtotal = 1}}, {}, {}},
        {"discount_total", {{.discountTotal = most}, {.discountTotal = 1}}, {}, {}},
        {"tax_total", {{.taxTotal = most}, {.taxTotal = 1}}, {}, {}},
        {"net_sales", {{.total = most}, {.total = 1}}, {}, {}},
        // Net sales stay in range through a negative total; the voided ones do not.
        {"void_total",
         {{.total = most, .voided = true}, {.total = -1}, {.total = 1, .voided = true}},
         {},
         {}},
        {"change_given", {{.changeGiven = most}, {.changeGiven = 1}}, {}, {}},
        {"payments.amount",
         {{.payments = {{"card", most, std::nullopt}, {"card", 1, std::nullopt}}}},
         {},
         {}},
        {"payments.tendered", {{.payments = {{"cash", 0, most}, {"cash", 0, 1}}}}, {}, {}},
        {"return_total", {}, {{most, {}}, {1, {}}}, {}},
        {"refunds.amount", {}, {{0, {{"cash", most}, {"cash", 1}}}}, {}},
        {"cash_in", {}, {}, {{CashMovementType::cashIn, most}, {CashMovementType::cashIn, 1}}},
        {"cash_out", {}, {}, {{CashMovementType::cashOut, most}, {CashMovementType::cashOut, 1}}},
        {"expected_cash", {}, {}, {{CashMovementType::cashIn, 1}}, most},
        {"expected_cash", {}, {}, {{CashMovementType::cashOut, most}}, -2},
        {"expected_cash", {big}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        expectViolation([&] { ShiftSummary::of(c.movements, c.openingCash, c.returns, c.sales); },
                        "validation_failed", std::string(c.field));
    }
    // A count against cash far below nothing.
    const ShiftSummary owing = ShiftSummary::of({{CashMovementType::cashOut, most}}, 0, {}, {});
    expectViolation([&] { owing.close({{2, 1}}); }, "validation_failed", std::string("variance"));
}

TEST(ShiftFigures, StoredMovementTypes)
{
    EXPECT_EQ(cashMovementTypeName(CashMovementType::cashIn), "cash_in");
    EXPECT_EQ(cashMovementTypeName(CashMovementType::cashOut), "cash_out");
    EXPECT_EQ(cashMovementTypeFromName("cash_in"), CashMovementType::cashIn);
    EXPECT_EQ(cashMovementTypeFromName("cash_out"), CashMovementType::cashOut);
    // The match is case-sensitive and an unmatched name does not throw here: it comes back as
    // cashOut.
    EXPECT_EQ(cashMovementTypeFromName("CASH_IN"), CashMovementType::cashOut);
}

} // namespace
} // namespace pos::core
