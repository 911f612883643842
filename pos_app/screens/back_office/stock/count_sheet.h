// The counted quantities typed on a stock count, which outlive every reload of the count.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// The count as read; only one being counted takes quantities.
using CountSheet = StockCount;

// The text typed for each variant of a count, in the order the variants were first shown.
class CountedTexts {
public:
    // An entry for each line that has none yet: its counted quantity, or empty when it was not
    // counted. An entry there already keeps what was typed.
    void take(const CountSheet& sheet);

    bool has(const std::string& variantId) const { return m_texts.contains(variantId); }
    QString text(const std::string& variantId) const;
    void setText(const std::string& variantId, const QString& text);

    // The line of every entry in order, its quantity as typedQuantity sends it and a blank one
    // uncounted (one that does not read as typed: see unreadable); then `added`,
    // counted `addedCounted` (uncounted when empty), unless it has an entry already: one line
    // per variant, since a server that applies the lines in order would let a second one erase
    // the first.
    std::vector<stock_api::CountedLine>
    lines(const std::optional<std::string>& added = std::nullopt,
          const QString& addedCounted = QString()) const;
    // The first variant whose text is neither blank nor a counted quantity (zero or more).
    std::optional<std::string> unreadable() const;
    // Adds `more` to the variant's counted quantity (an empty text counts as none); false, and
    // nothing changed, when the variant has no entry or its text is no quantity.
    bool countUp(const std::string& variantId, const core::Decimal& more);

private:
    std::vector<std::string> m_order;
    std::map<std::string, QString> m_texts;
};

} // namespace pos::app
