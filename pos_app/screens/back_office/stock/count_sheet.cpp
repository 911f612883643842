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

std::vector<stock_api::CountedLine>
CountedTexts::lines(const std::optional<std::string>& added) const
{
    std::vector<stock_api::CountedLine> lines;
    for (const std::string& variantId : m_order) {
        const QString counted = m_texts.at(variantId).trimmed();
        lines.push_back(
            {variantId, counted.isEmpty() ? std::nullopt : std::optional(counted.toStdString())});
    }
    if (added && !has(*added))
        lines.push_back({*added, std::nullopt});
    return lines;
}

} // namespace pos::app
