/*
 * Checks how the payments of a sale are settled against its total. Each test runs settlePayments
 * over a table: the first holds accepted sales with their expected rows and change, the second
 * holds refused ones with the code and field of the violation. The tables share no state, so a
 * case can be added or moved freely within its own table.
 */
#include "pos_core/payments.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>

namespace pos::core {
namespace {

using test::expectViolation;

TEST(Settlement, SettlesTendersAndChange)
{
    struct Case {
        const char* name;
        std::vector<Payment> payments;
        std::optional<std::int64_t> tendered;
        std::int64_t total;
        std::vector<PaymentRow> rows;
        std::int64_t change;
    };
    // Change is the tendered sum less the cash amount alone: 1000 tendered for 600 in cash gives
    // 400 back, whatever the card paid. Without a tendered sum the cash row counts as paid
    // exactly, and rows of other methods carry none.
    const Case cases[] = {
        {"cash and card",
         {{"cash", 600}, {"card", 400}},
         1000,
         1000,
         {{"cash", 600, 1000}, {"card", 400, std::nullopt}},
         400},
        {"cash without tendered", {{"cash", 1000}}, std::nullopt, 1000, {{"cash", 1000, 1000}}, 0},
        {"cash after card keeps its place",
         {{"card", 300}, {"mobile_money", 200}, {"cash", 500}},
         2000,
         1000,
         {{"card", 300, std::nullopt}, {"mobile_money", 200, std::nullopt}, {"cash", 500, 2000}},
         1500},
        {"nothing to pay", {}, std::nullopt, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettledPayments settled = settlePayments(c.payments, c.tendered, c.total);
        EXPECT_EQ(settled.rows, c.rows);
        EXPECT_EQ(settled.changeGiven, c.change);
    }
}

TEST(Settlement, RefusesAtTheFirstProblem)
{
    struct Case {
        const char* name;
        std::vector<Payment> payments;
        std::optional<std::int64_t> tendered;
        std::int64_t total;
        const char* code;
        const char* field;
    };
    // Most rows break one rule and keep the others, so that only the rule under test can refuse
    // them: -100 and 1100 do add up to 1000, and the two cash rows of 500 match their total. The
    // cheque row breaks two, since 15 is not 1000 either, and so fixes which is reported first. A
    // tendered sum of 0 is still a tendered sum, hence refused when there is no cash.
    const Case cases[] = {
        {"tendered with card only", {{"card", 1000}}, 1000, 1000, "payment_mismatch", "tendered"},
        {"tendered below cash", {{"cash", 1000}}, 999, 1000, "payment_mismatch", "tendered"},
        {"second cash row",
         {{"cash", 500}, {"cash", 500}},
         std::nullopt,
         1000,
         "payment_mismatch",
         "payments.1.method"},
        {"unknown method before a wrong sum",
         {{"cheque", 10}, {"card", 5}},
         std::nullopt,
         1000,
         "payment_method_not_allowed",
         "payments.0.method"},
        {"sum below total",
         {{"cash", 500}, {"card", 400}},
         std::nullopt,
         1000,
         "payment_mismatch",
         "payments"},
        {"sum above total", {{"card", 1001}}, std::nullopt, 1000, "payment_mismatch", "payments"},
        {"payments for nothing", {{"card", 1}}, std::nullopt, 0, "payment_mismatch", "payments"},
        {"tendered with no payments", {}, 0, 0, "payment_mismatch", "tendered"},
        // An amount must be above zero: a negative tender could balance a larger one.
        {"zero amount",
         {{"card", 1000}, {"cash", 0}},
         std::nullopt,
         1000,
         "validation_failed",
         "payments.1.amount"},
        {"negative amount",
         {{"card", -100}, {"cash", 1100}},
         1100,
         1000,
         "validation_failed",
         "payments.0.amount"},
        {"sum beyond 64 bits",
         {{"card", INT64_MAX}, {"cash", 2}},
         std::nullopt,
         1,
         "payment_mismatch",
         "payments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda hands the call over unrun, so the violation is raised inside the helper that
        // checks it.
        expectViolation([&] { settlePayments(c.payments, c.tendered, c.total); }, c.code,
                        std::string(c.field));
    }
}

} // namespace
} // namespace pos::core
