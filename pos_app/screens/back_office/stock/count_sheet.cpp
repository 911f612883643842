// The typed quantities of a count.
#include "pos_app/screens/back_office/stock/count_sheet.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"

namespace pos::app {

void CountedTexts::take(const CountSheet& sheet)
{
    for (const StockCountLine& line : sheet.lines)
        if (!has(line.variantId)) {
            m_order.push_back(line.variantId);
            m_texts.emplace(line.variantId, line.counted ? qty(*line.counted) : QString());
        }
}

QString CountedTexts::text(const std::string& variantId) const
{
    const auto found = m_texts.find(variantId);
    return found == m_texts.end() ? QString() : found->second;
}

void CountedTexts::setText(const std::string& variantId, const QString& text)
{
    if (const auto found = m_texts.find(variantId); found != m_texts.end())
        found->second = text;
}

bool CountedTexts::countUp(const std::string& variantId, const core::Decimal& more)
{
    const auto found = m_texts.find(variantId);
    if (found == m_texts.end())
        return false;
    const QString typed = found->second.trimmed();
    const std::optional<core::Decimal> counted =
        typed.isEmpty() ? core::Decimal::zero : core::Decimal::tryParse(typed.toStdString());
    if (!counted)
        return false;
    found->second = qty(counted->add(more, 3));
    return true;
}

std::vector<stock_api::CountedLine> CountedTexts::lines(const std::optional<std::string>& added,
                                                        const QString& addedCounted) const
{
    std::vector<stock_api::CountedLine> lines;
    for (const std::string& variantId : m_order) {
        const QString counted = m_texts.at(variantId).trimmed();
        lines.push_back(
            {variantId, counted.isEmpty() ? std::nullopt : std::optional(counted.toStdString())});
    }
    if (added && !has(*added))
        lines.push_back(
            {*added,
             addedCounted.isEmpty() ? std::nullopt : std::optional(addedCounted.toStdString())});
    return lines;
}

} // namespace pos::app
