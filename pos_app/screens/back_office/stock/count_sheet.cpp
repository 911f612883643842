// The typed quantities of a count.
#include "pos_app/screens/back_office/stock/count_sheet.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"

namespace pos::app {
namespace {

// A counted text as sent: none when blank (uncounted), else the quantity as typedQuantity writes
// it; one that does not read stays as typed, for the screen to refuse (unreadable) before
// sending.
std::optional<std::string> sentText(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return typedQuantity(trimmed, QuantityRange::zeroOrAbove).value_or(trimmed).toStdString();
}

} // namespace

// Ids enter m_order and m_texts together, here and nowhere else, which is why m_texts.at() on an
// id from m_order cannot throw. A variant missing from a later sheet keeps its entry.
void CountedTexts::take(const CountSheet& sheet)
{
    for (const StockCountLine& line : sheet.lines)
        if (!has(line.variantId)) {
            m_order.push_back(line.variantId);
            m_texts.emplace(line.variantId,
                            line.counted ? quantityFieldText(*line.counted) : QString());
        }
}

QString CountedTexts::text(const std::string& variantId) const
{
    const auto found = m_texts.find(variantId);
    return found == m_texts.end() ? QString() : found->second;
}

void CountedTexts::setText(const std::string& variantId, const QString& text)
{
    // A variant without an entry is passed over; adding it to the map alone would leave it out of
    // m_order, and so out of lines().
    if (const auto found = m_texts.find(variantId); found != m_texts.end())
        found->second = text;
}

bool CountedTexts::countUp(const std::string& variantId, const core::Decimal& more)
{
    const auto found = m_texts.find(variantId);
    if (found == m_texts.end())
        return false;
    // A blank text starts from zero: blank and `more` of 2 gives 2, while a text of 3 gives 5. The
    // text is written only after it has been read as a quantity.
    const std::optional<QString> counted = found->second.trimmed().isEmpty()
        ? QStringLiteral("0")
        : typedQuantity(found->second, QuantityRange::zeroOrAbove);
    if (!counted)
        return false;
    found->second = quantityFieldText(core::Decimal::parse(counted->toStdString()).add(more, 3));
    return true;
}

std::optional<std::string> CountedTexts::unreadable() const
{
    for (const std::string& variantId : m_order)
        if (const QString& typed = m_texts.at(variantId);
            !typed.trimmed().isEmpty() && !typedQuantity(typed, QuantityRange::zeroOrAbove))
            return variantId;
    return std::nullopt;
}

std::vector<stock_api::CountedLine> CountedTexts::lines(const std::optional<std::string>& added,
                                                        const QString& addedCounted) const
{
    std::vector<stock_api::CountedLine> lines;
    for (const std::string& variantId : m_order)
        lines.push_back({variantId, sentText(m_texts.at(variantId))});
    // `added` goes last, behind the entries. Its quantity is neither trimmed nor passed through
    // typedQuantity as theirs are, so the caller must hand it over in the form to be sent.
    if (added && !has(*added))
        lines.push_back(
            {*added,
             addedCounted.isEmpty() ? std::nullopt : std::optional(addedCounted.toStdString())});
    return lines;
}

} // namespace pos::app
