// The count read from an answer, and the typed quantities.
#include "pos_app/screens/back_office/stock/count_sheet.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

StockCountLine countLineOf(const Json& item)
{
    const Json& variantId = memberOf(item, "variant_id");
    if (!variantId.is_string() || variantId.get<std::string>().empty())
        throw core::TypeError("a count line has no \"variant_id\"");
    return {variantId.get<std::string>(), serverText(memberOf(item, "name")),
            memberOf(item, "expected"), memberOf(item, "counted"), memberOf(item, "difference")};
}

} // namespace

CountSheet countSheetOf(const Json& count)
{
    CountSheet sheet{serverText(memberOf(count, "number")),
                     serverText(memberOf(count, "location")),
                     serverText(memberOf(count, "status")),
                     {}};
    const Json& items = memberOf(count, "items");
    if (items.is_null())
        return sheet;
    if (!items.is_array())
        throw core::TypeError("a count's \"items\" is not a list");
    for (const Json& item : items)
        sheet.lines.push_back(countLineOf(item));
    return sheet;
}

void CountedTexts::take(const CountSheet& sheet)
{
    for (const StockCountLine& line : sheet.lines)
        if (!has(line.variantId)) {
            m_order.push_back(line.variantId);
            m_texts.emplace(line.variantId, line.counted.is_null() ? QString() : qty(line.counted));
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
    found->second = qty(Json(counted->add(more, 3).toString()));
    return true;
}

Json CountedTexts::lines(const std::optional<std::string>& added, const QString& addedCounted) const
{
    Json lines = Json::array();
    for (const std::string& variantId : m_order) {
        const QString counted = m_texts.at(variantId).trimmed();
        lines.push_back({{"variant_id", variantId},
                         {"counted", counted.isEmpty() ? Json() : Json(counted.toStdString())}});
    }
    if (added && !has(*added))
        lines.push_back(
            {{"variant_id", *added},
             {"counted", addedCounted.isEmpty() ? Json() : Json(addedCounted.toStdString())}});
    return lines;
}

} // namespace pos::app
