// The payment methods and the settling of a sale's tenders against its total, change included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::core {

// The payment methods of the till, for sales and refunds alike, in their fixed order.
namespace payment_method {
inline constexpr std::string_view cash = "cash";
inline constexpr std::string_view card = "card";
inline constexpr std::string_view mobileMoney = "mobile_money";
inline constexpr std::array all = {cash, card, mobileMoney};
} // namespace payment_method

bool isPaymentMethod(std::string_view method);
// Cash is the one method a drawer holds and that gives change.
inline bool isCash(std::string_view method)
{
    return method == payment_method::cash;
}

// A tender as the cashier entered it.
struct Payment {
    std::string method{};
    std::int64_t amount = 0;
};

// A settled tender; only the cash row carries what was handed over.
struct PaymentRow {
    std::string method{};
    std::int64_t amount = 0;
    std::optional<std::int64_t> tendered{};

    bool operator==(const PaymentRow&) const = default;
};

struct SettledPayments {
    std::vector<PaymentRow> rows{}; // one per tender, in the order given
    std::int64_t changeGiven = 0;
};

// Admits the known methods only, each amount above zero, at most one cash tender; the amounts
// must add up exactly to the total; tendered cash (the cash amount when none is given) must
// cover the cash row. Throws RuleViolation at the first problem, in that order.
SettledPayments settlePayments(const std::vector<Payment>& payments,
                               std::optional<std::int64_t> tendered, std::int64_t total);

} // namespace pos::core
