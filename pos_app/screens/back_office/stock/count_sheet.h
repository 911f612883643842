// A stock count as the count screen reads it, and the counted quantities typed on it, which
// outlive every reload of the count.
#pragma once

#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct StockCountLine {
    std::string variantId;
    QString name;
    Json expected;   // decimal text, or null
    Json counted;    // decimal text, or null while not counted
    Json difference; // decimal text once the count is completed, or null
};

struct CountSheet {
    QString number;
    QString location;
    QString status;
    std::vector<StockCountLine> lines;

    // Only a count being counted takes quantities.
    bool isOpen() const { return status == QLatin1String("counting"); }
};

// The count of an answer's "data" object; its "items" may be absent. An item that is no object
// or has no "variant_id" text is a core::TypeError, so the loader shows the count as failed.
CountSheet countSheetOf(const Json& count);

// The text typed for each variant of a count, in the order the variants were first shown.
class CountedTexts {
public:
    // An entry for each line that has none yet: its counted quantity, or empty when it was not
    // counted. An entry there already keeps what was typed.
    void take(const CountSheet& sheet);

    bool has(const std::string& variantId) const { return m_texts.contains(variantId); }
    QString text(const std::string& variantId) const;
    void setText(const std::string& variantId, const QString& text);

    // {"variant_id", "counted"} of every entry in order, the text trimmed and a blank one null;
    // then `added`, counted `addedCounted` (uncounted when empty), unless it has an entry
    // already: one line per variant, since a server that applies the lines in order would let a
    // second one erase the first.
    Json lines(const std::optional<std::string>& added = std::nullopt,
               const QString& addedCounted = QString()) const;
    // Adds `more` to the variant's counted quantity (an empty text counts as none); false, and
    // nothing changed, when the variant has no entry or its text is no quantity.
    bool countUp(const std::string& variantId, const core::Decimal& more);

private:
    std::vector<std::string> m_order;
    std::map<std::string, QString> m_texts;
};

} // namespace pos::app
