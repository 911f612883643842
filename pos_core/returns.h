// Returns against a sold line: how much is left and what each return refunds, so that all
// returns of a line together give back exactly its total and tax.
#pragma once

#include "pos_core/decimal.h"

#include <cstdint>

namespace pos::core {

// What was sold on one line.
struct SoldLine {
    Decimal quantity{};     // sale units; a line of 0 has nothing to return
    Decimal baseQuantity{}; // base units
    std::int64_t lineTotal = 0;
    std::int64_t taxAmount = 0; // the tax inside lineTotal
};

// One return of one line.
struct ReturnShare {
    Decimal baseQuantity{};  // scale 3
    std::int64_t amount = 0; // tax included
    std::int64_t taxAmount = 0;
};

// The return state of one sold line, made fresh for each return request. Returns are counted in
// base units, so a pack may come back as single units, and together they refund exactly the
// line's total and tax.
class LineReturns {
public:
    explicit LineReturns(SoldLine sold, Decimal returnedBaseQuantity = Decimal::zero,
                         std::int64_t refunded = 0, std::int64_t refundedTax = 0);

    const SoldLine& sold() const { return m_sold; }
    const Decimal& returnedBaseQuantity() const { return m_returnedBase; }
    std::int64_t refunded() const { return m_refunded; }
    std::int64_t refundedTax() const { return m_refundedTax; }

    // The quantity still returnable in sale units, scale 3.
    Decimal left() const;
    // Takes a return of `quantity` sale units (three decimals count) and advances the running
    // figures. Throws RuleViolation "over_return", unchanged, when more base quantity than is
    // left would come back.
    ReturnShare take(const Decimal& quantity);

private:
    Decimal unitFactor() const;

    SoldLine m_sold;
    Decimal m_returnedBase;
    std::int64_t m_refunded;
    std::int64_t m_refundedTax;
};

// This return's part of a line amount (total or tax): the last return of the line gets exactly
// what is left, any other its share by base quantity, rounded half away from zero and never more
// than is left.
std::int64_t refundShare(std::int64_t lineAmount, const Decimal& soldBase,
                         const Decimal& returnedBase, std::int64_t refundedSoFar,
                         const Decimal& thisBase);

} // namespace pos::core
