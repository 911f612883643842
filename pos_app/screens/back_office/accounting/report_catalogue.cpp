// The table of the financial reports the server computes: their keys in offered order, the
// parameters each asks for, their names, and the query each report is asked with.
#include "pos_app/screens/back_office/accounting/report_catalogue.h"

#include "pos_app/l10n/app_localizations.h"

namespace pos::app {
namespace {

using Title = QString (AppLocalizations::*)() const;

// In the order of financialReports; the last stands for every key not known.
constexpr std::array<Title, 14> reportTitles{
    &AppLocalizations::accReportProfitLoss,
    &AppLocalizations::accReportBalanceSheet,
    &AppLocalizations::accReportCashFlow,
    &AppLocalizations::accReportTrialBalance,
    &AppLocalizations::accReportGeneralLedger,
    &AppLocalizations::accReportJournal,
    &AppLocalizations::accReportTax,
    &AppLocalizations::accExpenses,
    &AppLocalizations::accReportReceivables,
    &AppLocalizations::accReportPayables,
    &AppLocalizations::accReportCustomerStatement,
    &AppLocalizations::accReportSupplierStatement,
    &AppLocalizations::accReconciliation,
    &AppLocalizations::accReportStockLedger,
};

// Searches the table in order and gives the key's position. A key that is not there gives the
// table's size, 14, so callers have to check the bound before they index with the result.
std::size_t indexOf(const QString& key)
{
    for (std::size_t i = 0; i < financialReports.size(); ++i)
        if (key == QLatin1String(financialReports[i].key))
            return i;
    return financialReports.size();
}

// The query name under which the chosen party is sent. A report without a party gives null, which
// reportQuery takes as "send none".
const char* partyParameter(ReportParty party)
{
    switch (party) {
    case ReportParty::account:
        return "account_id";
    case ReportParty::customer:
        return "customer_id";
    case ReportParty::supplier:
        return "supplier_id";
    case ReportParty::none:
        break;
    }
    return nullptr;
}

} // namespace

// The reference points into the constant table, so it stays valid for callers to keep.
const ReportKind& reportKind(const QString& key)
{
    const std::size_t index = indexOf(key);
    return financialReports[index < financialReports.size() ? index : 0];
}

QString reportName(const AppLocalizations& l, const QString& key)
{
    const std::size_t index = indexOf(key);
    // Titles are matched to reports by position alone: "cash-flow" stands at 2 and takes
    // reportTitles[2]. A report added, removed or moved in financialReports needs the same change
    // in reportTitles. An unknown key comes as 14 and is brought back to 13, the last title.
    return (l.*reportTitles[index < reportTitles.size() ? index : reportTitles.size() - 1])();
}

// A "general-ledger" run with an account chosen gives from, to and account_id.
// "bank-reconciliation" takes neither dates nor a party, so its query is empty.
ApiTexts reportQuery(const ReportKind& kind, const ReportParameters& parameters)
{
    ApiTexts query;
    if (kind.dates == ReportDates::range) {
        query.append({QStringLiteral("from"), parameters.from});
        query.append({QStringLiteral("to"), parameters.to});
    } else if (kind.dates == ReportDates::asOf) {
        query.append({QStringLiteral("as_of"), parameters.asOf});
    }
    // Both must hold: a partyId given with a report that takes no party is left out of the query.
    if (const char* party = partyParameter(kind.party); party && parameters.partyId)
        query.append({QLatin1String(party), *parameters.partyId});
    return query;
}

} // namespace pos::app
