// A shift's figures from its sales, returns and cash movements, and the Z report at its close.
#pragma once

#include "pos_core/payments.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::core {

// One sale of the shift, voided ones included.
struct ShiftSale {
    std::int64_t subtotal = 0;
    std::int64_t discountTotal = 0;
    std::int64_t taxTotal = 0;
    std::int64_t total = 0;
    std::int64_t changeGiven = 0;
    std::vector<PaymentRow> payments{};
    bool voided = false;
};

struct Refund {
    std::string method{};
    std::int64_t amount = 0;
};

struct ShiftReturn {
    std::int64_t total = 0;
    std::vector<Refund> refunds{};
};

enum class CashMovementType { cashIn, cashOut };

// The stored name: "cash_in" or "cash_out".
std::string_view cashMovementTypeName(CashMovementType type);
// "cash_in" is cash in; any other stored text counts as cash out.
CashMovementType cashMovementTypeFromName(std::string_view name);

struct CashMovement {
    CashMovementType type = CashMovementType::cashIn;
    std::int64_t amount = 0; // above 0
};

// One line of the cash count at the close.
struct Denomination {
    std::int64_t value = 0; // face value, minor units
    std::int64_t count = 0;
};

struct MethodTotal {
    std::int64_t amount = 0;
    std::optional<std::int64_t> tendered{}; // cash takings only
    std::optional<std::int64_t> change{};   // cash takings only

    bool operator==(const MethodTotal&) const = default;
};

struct ZReport;

// The figures of one shift. Voids and returns are not taken off gross or net: the displays
// show them as their own negative lines.
struct ShiftSummary {
    std::int64_t openingCash = 0;
    std::int64_t saleCount = 0;
    std::int64_t grossSales = 0;
    std::int64_t discountTotal = 0;
    std::int64_t taxTotal = 0;
    std::int64_t netSales = 0;
    std::int64_t voidCount = 0;
    std::int64_t voidTotal = 0;
    std::int64_t returnCount = 0;
    std::int64_t returnTotal = 0;
    std::int64_t cashIn = 0;
    std::int64_t cashOut = 0;
    std::int64_t expectedCash = 0;
    std::map<std::string, MethodTotal> byMethod{}; // methods in ascending text order
    std::map<std::string, MethodTotal> refundsByMethod{};

    // A figure beyond 64 bits throws RuleViolation "validation_failed" at its name
    // ("gross_sales", "expected_cash", …), never wraps.
    static ShiftSummary of(const std::vector<CashMovement>& movements, std::int64_t openingCash,
                           const std::vector<ShiftReturn>& returns,
                           const std::vector<ShiftSale>& sales);

    // Sets the counted cash against the expected cash. A count of 0 adds nothing; a negative
    // count, or a value × count beyond 64 bits, throws RuleViolation "validation_failed" at
    // "denominations.<i>.count"; a variance beyond 64 bits at "variance".
    ZReport close(const std::vector<Denomination>& denominations) const;
};

struct ZReport {
    ShiftSummary summary{};
    std::int64_t countedCash = 0;
    std::int64_t variance = 0; // counted − expected; negative when cash is missing
};

} // namespace pos::core
