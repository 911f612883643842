// The financial reports the server computes, in the order they are offered, and what each one
// is asked for: a period, a date, and for three of them an account, a customer or a supplier.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <array>
#include <optional>

namespace pos::app {

class AppLocalizations;

enum class ReportDates { range, asOf, none };
enum class ReportParty { none, account, customer, supplier };

struct ReportKind {
    const char* key;
    ReportDates dates;
    ReportParty party;
};

inline constexpr std::array<ReportKind, 14> financialReports{{
    {"profit-and-loss", ReportDates::range, ReportParty::none},
    {"balance-sheet", ReportDates::asOf, ReportParty::none},
    {"cash-flow", ReportDates::range, ReportParty::none},
    {"trial-balance", ReportDates::asOf, ReportParty::none},
    {"general-ledger", ReportDates::range, ReportParty::account},
    {"journal", ReportDates::range, ReportParty::none},
    {"tax-summary", ReportDates::range, ReportParty::none},
    {"expenses", ReportDates::range, ReportParty::none},
    {"receivables-ageing", ReportDates::asOf, ReportParty::none},
    {"payables-ageing", ReportDates::asOf, ReportParty::none},
    {"customer-statement", ReportDates::range, ReportParty::customer},
    {"supplier-statement", ReportDates::range, ReportParty::supplier},
    {"bank-reconciliation", ReportDates::none, ReportParty::none},
    {"stock-vs-ledger", ReportDates::asOf, ReportParty::none},
}};

// The report of `key`; the first one for a key it does not know.
const ReportKind& reportKind(const QString& key);

// The report's title; a key it does not know is the stock against the ledger.
QString reportName(const AppLocalizations& l, const QString& key);

// The export formats in menu order: the value sent and its label, the same in every language.
struct ExportFormat {
    const char* value;
    const char* label;
};
inline constexpr std::array<ExportFormat, 3> exportFormats{{
    {"pdf", "PDF"},
    {"xlsx", "Excel"},
    {"csv", "CSV"},
}};

// The parameters as a report is asked for them.
struct ReportParameters {
    QString from;
    QString to;
    QString asOf;
    std::optional<QString> partyId;
};

// The query of a run or an export of `kind`: the dates it takes, and its party only when one
// is chosen.
ApiTexts reportQuery(const ReportKind& kind, const ReportParameters& parameters);

} // namespace pos::app
