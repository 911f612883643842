#include "pos_core/shifts.h"

#include "pos_core/rule_violation.h"

namespace pos::core {
namespace {

// The "cash" entry of a per-method map; an empty total when no cash occurred.
MethodTotal cashEntry(const std::map<std::string, MethodTotal>& totals)
{
    const auto cash = totals.find(std::string(payment_method::cash));
    return cash == totals.end() ? MethodTotal{} : cash->second;
}

// Takings per method over the payment rows of all sales; cash also sums what was handed over
// and the change of every sale of the shift.
std::map<std::string, MethodTotal> takingsByMethod(const std::vector<ShiftSale>& sales)
{
    std::map<std::string, MethodTotal> totals;
    std::int64_t change = 0;
    for (const ShiftSale& sale : sales) {
        change += sale.changeGiven;
        for (const PaymentRow& row : sale.payments) {
            MethodTotal& total = totals[row.method];
            total.amount += row.amount;
            if (row.method == payment_method::cash)
                total.tendered = total.tendered.value_or(0) + row.tendered.value_or(0);
        }
    }
    const auto cash = totals.find(std::string(payment_method::cash));
    if (cash != totals.end())
        cash->second.change = change;
    return totals;
}

std::map<std::string, MethodTotal> refundTotals(const std::vector<ShiftReturn>& returns)
{
    std::map<std::string, MethodTotal> totals;
    for (const ShiftReturn& ret : returns) {
        for (const Refund& refund : ret.refunds)
            totals[refund.method].amount += refund.amount;
    }
    return totals;
}

std::int64_t voidedCash(const std::vector<ShiftSale>& sales)
{
    std::int64_t cash = 0;
    for (const ShiftSale& sale : sales) {
        if (!sale.voided)
            continue;
        for (const PaymentRow& row : sale.payments) {
            if (row.method == payment_method::cash)
                cash += row.amount;
        }
    }
    return cash;
}

std::int64_t countedCash(const std::vector<Denomination>& denominations)
{
    std::int64_t counted = 0;
    for (std::size_t i = 0; i < denominations.size(); ++i) {
        const Denomination& d = denominations[i];
        std::int64_t value = 0;
        if (d.count < 0 || __builtin_mul_overflow(d.value, d.count, &value) ||
            __builtin_add_overflow(counted, value, &counted)) {
            throw RuleViolation(rule_code::validationFailed,
                                "denominations." + std::to_string(i) + ".count");
        }
    }
    return counted;
}

} // namespace

std::string_view cashMovementTypeName(CashMovementType type)
{
    return type == CashMovementType::cashIn ? "cash_in" : "cash_out";
}

CashMovementType cashMovementTypeFromName(std::string_view name)
{
    return name == "cash_in" ? CashMovementType::cashIn : CashMovementType::cashOut;
}

ShiftSummary ShiftSummary::of(const std::vector<CashMovement>& movements, std::int64_t openingCash,
                              const std::vector<ShiftReturn>& returns,
                              const std::vector<ShiftSale>& sales)
{
    ShiftSummary s;
    s.openingCash = openingCash;
    s.saleCount = static_cast<std::int64_t>(sales.size());
    for (const ShiftSale& sale : sales) {
        s.grossSales += sale.subtotal;
        s.discountTotal += sale.discountTotal;
        s.taxTotal += sale.taxTotal;
        s.netSales += sale.total;
        if (sale.voided) {
            ++s.voidCount;
            s.voidTotal += sale.total;
        }
    }
    s.returnCount = static_cast<std::int64_t>(returns.size());
    for (const ShiftReturn& ret : returns)
        s.returnTotal += ret.total;
    for (const CashMovement& movement : movements)
        (movement.type == CashMovementType::cashIn ? s.cashIn : s.cashOut) += movement.amount;

    s.byMethod = takingsByMethod(sales);
    s.refundsByMethod = refundTotals(returns);
    const MethodTotal cashTakings = cashEntry(s.byMethod);
    s.expectedCash = cashTakings.tendered.value_or(0) + openingCash + s.cashIn -
        cashTakings.change.value_or(0) - cashEntry(s.refundsByMethod).amount - voidedCash(sales) -
        s.cashOut;
    return s;
}

ZReport ShiftSummary::close(const std::vector<Denomination>& denominations) const
{
    const std::int64_t counted = countedCash(denominations);
    return {*this, counted, counted - expectedCash};
}

} // namespace pos::core
