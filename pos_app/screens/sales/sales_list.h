// The sales history's list: which sales pass its filters, the register names to filter by, the
// keys of its table and its summary.
#pragma once

#include "pos_app/state/pos_state.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;

enum class SaleStatus { all, completed, voided };

struct SalesFilter {
    SaleStatus status = SaleStatus::all;
    std::optional<std::string> registerName{}; // none: every register
};

// The sales that pass, in the list's order.
std::vector<SaleSummary> filteredSales(const std::vector<SaleSummary>& sales,
                                       const SalesFilter& filter);

// The register names of the list, once each, in ascending text order.
std::vector<std::string> registerNames(const std::vector<SaleSummary>& sales);

// "3 sales · 1,250.00 · 1 voided": every listed sale counts, only those not voided add to the
// total.
QString salesSummaryText(const AppLocalizations& l, const std::vector<SaleSummary>& listed);

enum class TableKey { down, up };

// The id to select after an arrow: the next or previous of the selection, held at the ends;
// without a selection in the list, the first (down) or the last (up). None for an empty list.
std::optional<std::string> steppedSelection(const std::vector<SaleSummary>& listed,
                                            const std::optional<std::string>& selected,
                                            TableKey key);

} // namespace pos::app
