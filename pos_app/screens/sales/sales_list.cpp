// Filtering, summing and stepping through the sales history's list.
#include "pos_app/screens/sales/sales_list.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/money.h"

#include <algorithm>
#include <set>

namespace pos::app {

// Turns a loaded list of sales into what the sales history shows of it: the sales that pass the
// filters, the register names, the summary and the next id under an arrow key. These functions
// hold no state and answer new values, leaving their input as it was. The screen filters first and
// hands the result to the summary and the stepping, while the names come from the unfiltered
// sales.
std::vector<SaleSummary> filteredSales(const std::vector<SaleSummary>& sales,
                                       const SalesFilter& filter)
{
    std::vector<SaleSummary> passed;
    for (const SaleSummary& sale : sales) {
        if (filter.registerName && *filter.registerName != sale.registerName)
            continue;
        if (filter.status == SaleStatus::completed && sale.voided)
            continue;
        if (filter.status == SaleStatus::voided && !sale.voided)
            continue;
        passed.push_back(sale);
    }
    return passed;
}

std::vector<std::string> registerNames(const std::vector<SaleSummary>& sales)
{
    // The set drops repeats and fixes the order, so the same sales give each name the same
    // position; the screen turns a choice's index back into a name by it.
    std::set<std::string> names;
    for (const SaleSummary& sale : sales)
        names.insert(sale.registerName);
    return {names.begin(), names.end()};
}

QString salesSummaryText(const AppLocalizations& l, const std::vector<SaleSummary>& listed)
{
    std::int64_t total = 0;
    std::int64_t voided = 0;
    for (const SaleSummary& sale : listed) {
        if (sale.voided)
            ++voided;
        else
            total += sale.total;
    }
    QString text = l.salesSummary(
        {.count = static_cast<std::int64_t>(listed.size()), .total = shownAmount(total)});
    if (voided > 0)
        text += QStringLiteral(" · ") + l.salesVoidedCount(voided);
    return text;
}

std::optional<std::string> steppedSelection(const std::vector<SaleSummary>& listed,
                                            const std::optional<std::string>& selected,
                                            TableKey key)
{
    // An id the filters have hidden is not found and counts as no selection. With three sales and
    // the second selected, the row passed is 1 and down answers the third's id.
    const auto at =
        selected ? std::ranges::find(listed, *selected, &SaleSummary::id) : listed.end();
    const auto row = steppedRow(listed.size(),
                                at == listed.end()
                                    ? std::nullopt
                                    : std::optional(static_cast<std::size_t>(at - listed.begin())),
                                key == TableKey::down);
    if (!row)
        return std::nullopt;
    return listed[*row].id;
}

} // namespace pos::app
