// The ledger calls of the back office: the chart of accounts, journal entries and their
// reversal, accounting periods, and bank reconciliations from their start to their end.
#pragma once

#include "pos_app/manager/bank_reconciliation.h"
#include "pos_app/manager/journal_entry.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/ledger_records.h"
#include "pos_app/manager/result_page.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace ledger_api {

struct NewAccount {
    std::string code;
    std::string name;
    std::string type;    // "asset", "liability", "equity", "income" or "expense"
    std::string subtype; // the kind of account within its type
};

struct NewReconciliation {
    std::string accountId;
    std::string statementDate;         // YYYY-MM-DD
    std::int64_t statementBalance = 0; // minor units, may be negative
};

// A manual journal entry: its lines in the order typed, each a debit or a credit in minor units.
struct NewEntryLine {
    std::string accountId;
    std::int64_t debit = 0;
    std::int64_t credit = 0;
};

struct NewEntry {
    std::string date; // YYYY-MM-DD
    std::string memo; // trimmed
    std::vector<NewEntryLine> lines;
};

inline constexpr int journalPageSize = 100;

// Every account in the server's order, from one request without paging: the chart is small and
// the server sends it whole.
QCoro::Task<std::vector<LedgerAccount>> accounts(const ManagerApi& api);
QCoro::Task<> addAccount(const ManagerApi& api, NewAccount account);
QCoro::Task<> setAccountActive(const ManagerApi& api, std::string accountId, bool active);

// Page `page` of the journal entries, newest first as the server sends them.
QCoro::Task<ResultPage<JournalEntry>> journals(const ManagerApi& api, int page);
QCoro::Task<> postEntry(const ManagerApi& api, NewEntry entry);
QCoro::Task<> reverseEntry(const ManagerApi& api, std::string entryId, std::string reason);

QCoro::Task<std::vector<AccountingPeriod>> periods(const ManagerApi& api);
QCoro::Task<> closePeriod(const ManagerApi& api, std::string startsOn, std::string endsOn);
QCoro::Task<> reopenPeriod(const ManagerApi& api, std::string periodId, std::string reason);

QCoro::Task<std::vector<ReconciliationSummary>> reconciliations(const ManagerApi& api);
// The new reconciliation's id; an answer without one is a BadRow, though one was started.
QCoro::Task<std::string> startReconciliation(const ManagerApi& api, NewReconciliation start);
QCoro::Task<BankReconciliation> reconciliation(const ManagerApi& api, std::string id);
QCoro::Task<> markLine(const ManagerApi& api, std::string reconciliationId, std::string lineId,
                       bool cleared);
QCoro::Task<> completeReconciliation(const ManagerApi& api, std::string id);
QCoro::Task<> discardReconciliation(const ManagerApi& api, std::string id);

// What the writes send, keys in the server's order.
Json newAccountBody(const NewAccount& account);
Json entryBody(const NewEntry& entry);
Json reconciliationBody(const NewReconciliation& start);

} // namespace ledger_api
} // namespace pos::app
