// The quotations screen's list: which quotations pass the search and the status filter, whether
// one has expired, and the second line of its card.
#pragma once

#include "pos_app/state/pos_state.h"
#include "pos_core/calendar_date.h"

#include <QString>

#include <optional>
#include <vector>

namespace pos::app {

class AppLocalizations;

enum class QuotationStatus { all, valid, expired };

// Expired from the day after its valid-until day; on that day it is still valid. A day that does
// not read expires nothing: the till cannot tell.
bool quotationExpired(const QuotationView& quotation, const core::CalendarDate& today);

// A dash in place of a figure or day of a stored quotation that does not read.
QString unreadQuotationValue();

// The number and the customer's name as the quotation has them; empty or none when absent.
QString quotationNumber(const QuotationView& quotation);
std::optional<QString> quotationCustomer(const QuotationView& quotation);
// The valid-until day; the dash when it does not read.
QString quotationValidUntil(const QuotationView& quotation);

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
