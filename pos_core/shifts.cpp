// A shift's takings, refunds and cash summed per method with checked arithmetic, and its Z report.
#include "pos_core/shifts.h"

#include "pos_core/rule_violation.h"

namespace pos::core {
namespace {

// total += amount, refused when the sum leaves 64 bits: a figure of the shift never wraps round
// to a wrong (possibly small) amount.
void addTo(std::int64_t& total, std::int64_t amount, const char* figure)
{
    // On overflow the wrapped value has already been written to total when this throws. The
    // callers add into locals that are dropped with the exception, so no wrapped figure gets out.
    if (__builtin_add_overflow(total, amount, &total))
        throw RuleViolation(rule_code::validationFailed, figure);
}

// a − b, refused like a sum beyond 64 bits.
std::int64_t minus(std::int64_t a, std::int64_t b, const char* figure)
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        throw RuleViolation(rule_code::validationFailed, figure);
    return difference;
}

// The "cash" entry of a per-method map; an empty total when no cash occurred.
MethodTotal cashEntry(const std::map<std::string, MethodTotal>& totals)
{
    // Looks up with find, since indexing would add a cash entry to a shift that had none.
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
        addTo(change, sale.changeGiven, "change_given");
        for (const PaymentRow& row : sale.payments) {
            // The first row of a method creates its entry with an amount of 0.
            MethodTotal& total = totals[row.method];
            addTo(total.amount, row.amount, "payments.amount");
            if (row.method == payment_method::cash) {
                // Going through a local sets tendered on every cash entry, even to 0 when no row
                // names a sum handed over; other methods keep it empty.
                std::int64_t tendered = total.tendered.value_or(0);
                addTo(tendered, row.tendered.value_or(0), "payments.tendered");
                total.tendered = tendered;
            }
        }
    }
    // Change belongs to a sale, not to a payment row, so it is summed apart and set once at the
    // end. Without a cash entry there is nowhere to put it, and none is made for it.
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
            addTo(totals[refund.method].amount, refund.amount, "refunds.amount");
    }
    return totals;
}

// Sums the amount of the cash rows, not what was tendered, because the change of a voided sale is
// already taken off. A voided sale of 800 paid with 1000 then nets to nothing in the expected
// cash: 1000 − 200 − 800 = 0.
std::int64_t voidedCash(const std::vector<ShiftSale>& sales)
{
    std::int64_t cash = 0;
    for (const ShiftSale& sale : sales) {
        if (!sale.voided)
            continue;
        for (const PaymentRow& row : sale.payments) {
            if (row.method == payment_method::cash)
                addTo(cash, row.amount, "voided_cash");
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
        // The order matters: the product is formed only for a count that is not negative, and
        // added only if it fits. 3 × 500 and 2 × 100 count as 1700.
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
    // Voided sales stay in every sum here and are counted a second time in their own figures.
    for (const ShiftSale& sale : sales) {
        addTo(s.grossSales, sale.subtotal, "gross_sales");
        addTo(s.discountTotal, sale.discountTotal, "discount_total");
        addTo(s.taxTotal, sale.taxTotal, "tax_total");
        addTo(s.netSales, sale.total, "net_sales");
        if (sale.voided) {
            ++s.voidCount;
            addTo(s.voidTotal, sale.total, "void_total");
        }
    }
    s.returnCount = static_cast<std::int64_t>(returns.size());
    for (const ShiftReturn& ret : returns)
        addTo(s.returnTotal, ret.total, "return_total");
    for (const CashMovement& movement : movements) {
        const bool in = movement.type == CashMovementType::cashIn;
        addTo(in ? s.cashIn : s.cashOut, movement.amount, in ? "cash_in" : "cash_out");
    }

    // Both maps must be filled before the expected cash below, which reads their cash entries.
    s.byMethod = takingsByMethod(sales);
    s.refundsByMethod = refundTotals(returns);
    const MethodTotal cashTakings = cashEntry(s.byMethod);
    // Starts from the cash handed over, adds the opening cash and cash in, then takes off change,
    // cash refunds, voided cash and cash out. With 5000 tendered, 10000 opening and 2000 in, less
    // 1200, 300, 800 and 500, 14200 is expected. Each step is checked by itself, so a partial sum
    // beyond 64 bits is refused too.
    std::int64_t expected = cashTakings.tendered.value_or(0);
    addTo(expected, openingCash, "expected_cash");
    addTo(expected, s.cashIn, "expected_cash");
    for (const std::int64_t out :
         {cashTakings.change.value_or(0), cashEntry(s.refundsByMethod).amount, voidedCash(sales),
          s.cashOut})
        expected = minus(expected, out, "expected_cash");
    s.expectedCash = expected;
    return s;
}

ZReport ShiftSummary::close(const std::vector<Denomination>& denominations) const
{
    const std::int64_t counted = countedCash(denominations);
    // The report gets its own copy of the summary, and this object stays unchanged. 14000 counted
    // against 14200 expected gives a variance of −200.
    return {*this, counted, minus(counted, expectedCash, "variance")};
}

} // namespace pos::core
