// Checking each tender in order and settling the tenders against the total.
#include "pos_core/payments.h"

#include "pos_core/rule_violation.h"

#include <algorithm>

namespace pos::core {
namespace {

std::string paymentField(std::size_t index, const char* key)
{
    return "payments." + std::to_string(index) + "." + key;
}

// The checks of one tender, in order: a known method, no second cash tender, an amount above 0.
void checkPayment(const Payment& payment, std::size_t index, bool cashSeen)
{
    if (!isPaymentMethod(payment.method))
        throw RuleViolation(rule_code::paymentMethodNotAllowed, paymentField(index, "method"));
    if (payment.method == payment_method::cash && cashSeen)
        throw RuleViolation(rule_code::paymentMismatch, paymentField(index, "method"));
    if (payment.amount <= 0)
        throw RuleViolation(rule_code::validationFailed, paymentField(index, "amount"));
}

} // namespace

bool isPaymentMethod(std::string_view method)
{
    return std::find(payment_method::all.begin(), payment_method::all.end(), method) !=
        payment_method::all.end();
}

SettledPayments settlePayments(const std::vector<Payment>& payments,
                               std::optional<std::int64_t> tendered, std::int64_t total)
{
    SettledPayments settled;
    std::optional<std::size_t> cashRow;
    // Every amount is above 0, so a sum beyond 64 bits is above any total.
    std::int64_t paid = 0;
    bool paidTooMuch = false;
    for (std::size_t i = 0; i < payments.size(); ++i) {
        const Payment& payment = payments[i];
        checkPayment(payment, i, cashRow.has_value());
        if (payment.method == payment_method::cash)
            cashRow = i;
        paidTooMuch = paidTooMuch || __builtin_add_overflow(paid, payment.amount, &paid);
        settled.rows.push_back({payment.method, payment.amount, std::nullopt});
    }
    if (paidTooMuch || paid != total)
        throw RuleViolation(rule_code::paymentMismatch, std::string("payments"));

    if (!cashRow) {
        if (tendered)
            throw RuleViolation(rule_code::paymentMismatch, std::string("tendered"));
        return settled;
    }
    PaymentRow& cash = settled.rows[*cashRow];
    const std::int64_t handedOver = tendered.value_or(cash.amount);
    if (handedOver < cash.amount)
        throw RuleViolation(rule_code::paymentMismatch, std::string("tendered"));
    cash.tendered = handedOver;
    settled.changeGiven = handedOver - cash.amount;
    return settled;
}

} // namespace pos::core
