// The quotations screen's list: which quotations pass the search and the status filter, whether
// one has expired, and the second line of its card.
#pragma once

#include "pos_app/state/pos_state.h"
#include "pos_core/calendar_date.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;

enum class QuotationStatus { all, valid, expired };

// Expired from the day after its valid-until day; on that day it is still valid.
bool quotationExpired(const QuotationView& quotation, const core::CalendarDate& today);

QString quotationText(const QuotationView& quotation, const char* key);
std::optional<QString> quotationOptionalText(const QuotationView& quotation, const char* key);

// The quotations whose number or customer name holds the search (trimmed, any letter case) and
// whose validity fits the status, in the list's order.
std::vector<QuotationView> filteredQuotations(const std::vector<QuotationView>& quotations,
                                              const QString& search, QuotationStatus status,
                                              const core::CalendarDate& today);

// "Expired", or "Valid until 2026-09-01".
QString quotationValidity(const AppLocalizations& l, const QuotationView& quotation,
                          const core::CalendarDate& today);
// The customer's name, when given, and the validity, joined by " · ".
QString quotationSubtitle(const AppLocalizations& l, const QuotationView& quotation,
                          const core::CalendarDate& today);

} // namespace pos::app
