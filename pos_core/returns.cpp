// What is left of a line, and each return's share of its total and tax; the last takes the rest.
#include "pos_core/returns.h"

#include "pos_core/quantity_scale.h"
#include "pos_core/rule_violation.h"

#include <algorithm>

namespace pos::core {
namespace {

// Works out returns in base units, using a factor of base units per sale unit taken from the sold
// line itself. take checks a return against what is left, has refundShare split the total and the
// tax separately, and only then advances the running figures that left and the next take read.
// Takes on one object therefore build on each other.
constexpr int kShareQuotientScale = 6;

} // namespace

LineReturns::LineReturns(SoldLine sold, Decimal returnedBaseQuantity, std::int64_t refunded,
                         std::int64_t refundedTax)
    : m_sold(std::move(sold)), m_returnedBase(returnedBaseQuantity.truncate(kQuantityScale)),
      m_refunded(refunded), m_refundedTax(refundedTax)
{
}

Decimal LineReturns::unitFactor() const
{
    // A pulled line can claim a quantity of 0; it has nothing to return rather than no factor.
    if (m_sold.quantity.isZero())
        return Decimal::zero.truncate(kQuantityScale);
    // For example, 2 packs sold as 24 base units give a factor of 12.
    return m_sold.baseQuantity.divide(m_sold.quantity, kQuantityScale);
}

Decimal LineReturns::left() const
{
    const Decimal factor = unitFactor();
    // A base quantity of 0 gives a factor of 0 even when the sale quantity is not 0; the division
    // below needs this guard.
    if (factor.isZero())
        return Decimal::zero.truncate(kQuantityScale);
    const Decimal remainingBase = m_sold.baseQuantity.subtractAtScale3(m_returnedBase);
    // With 5 of 24 base units back and a factor of 12, 19 / 12 leaves 1.583 packs.
    return remainingBase.divide(factor, kQuantityScale);
}

ReturnShare LineReturns::take(const Decimal& quantity)
{
    // unitFactor gives 0 here, so without this check any quantity would count as 0 base units and
    // pass the limit below.
    if (m_sold.quantity.isZero())
        throw RuleViolation(rule_code::overReturn);
    const Decimal thisBase =
        quantity.truncate(kQuantityScale).multiply(unitFactor(), kQuantityScale);
    const Decimal returnedAfter = m_returnedBase.add(thisBase, kQuantityScale);
    // Reaching the sold quantity exactly is allowed; that is the last return. The throw comes
    // before any member changes.
    if (returnedAfter.compareTo(m_sold.baseQuantity) > 0)
        throw RuleViolation(rule_code::overReturn);

    const ReturnShare share{
        thisBase,
        refundShare(m_sold.lineTotal, m_sold.baseQuantity, m_returnedBase, m_refunded, thisBase),
        refundShare(m_sold.taxAmount, m_sold.baseQuantity, m_returnedBase, m_refundedTax,
                    thisBase)};
    // The figures advance only after both shares are computed, since refundShare needs the state
    // before this return.
    m_returnedBase = returnedAfter;
    m_refunded += share.amount;
    m_refundedTax += share.taxAmount;
    return share;
}

std::int64_t refundShare(std::int64_t lineAmount, const Decimal& soldBase,
                         const Decimal& returnedBase, std::int64_t refundedSoFar,
                         const Decimal& thisBase)
{
    const std::int64_t rest = lineAmount - refundedSoFar;
    // The last return takes the rest, which absorbs earlier rounding: 1000 over 3 units refunds
    // 333, 333 and then 334.
    if (returnedBase.add(thisBase, kQuantityScale).compareTo(soldBase) >= 0)
        return rest;
    const std::int64_t share = Decimal::fromInt(lineAmount)
                                   .multiply(thisBase.truncate(kQuantityScale), kQuantityScale)
                                   .divide(soldBase.truncate(kQuantityScale), kShareQuotientScale)
                                   .roundToInt();
    // Rounding up can use the amount up early: 5 over 10 single units gives 0.5, so 1, for each of
    // the first five returns, and the sixth is held to the 0 that is left.
    return std::min(share, rest);
}

} // namespace pos::core
