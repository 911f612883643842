// The books of the fake business server: journal entries, accounting periods and bank
// reconciliations, and the writes to the chart of accounts that FakeCatalogue serves.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <utility>
#include <vector>

namespace pos::test {

// Installs its routes on the server beside the back office, whose manager tokens it takes;
// every route wants a live one. Entries are kept newest first, as the server lists them; a
// posted entry moves the balances of its accounts in the catalogue's chart. Tests set the
// members before the calls and read them afterwards.
class FakeLedger {
public:
    FakeLedger(FakeBusinessServer& server, const FakeBackOffice& backOffice,
               FakeCatalogue& catalogue);
    // The server outlives the ledger in a test: a request that arrives afterwards is answered
    // 503 rather than by a ledger that is gone.
    ~FakeLedger();
    FakeLedger(const FakeLedger&) = delete;
    FakeLedger& operator=(const FakeLedger&) = delete;

    Json journals = Json::array(); // newest first, each with its "lines"
    Json periods = Json::array();
    // Each with "account_id", "status" ("draft" or "completed"), "statement_balance" and its
    // "lines" ({"id", "entry", "description", "entry_date", "amount", "cleared"}).
    Json reconciliations = Json::array();
    std::size_t pageSize = 25; // when the request names no "per_page"
    bool holdWrites = false;   // every write's answer waits for releaseHeld

    // Writes an entry as a post does, balances moved: lines of {"account_id", "debit",
    // "credit"}. Gives the entry.
    Json& post(const std::string& date, const std::string& memo, const Json& lines);
    // Reverses the entry with `id` on `date` (the entry's own when empty) as the reverse route
    // does; gives the reversing entry, or the route's refusal when the entry is reversed already
    // or the date falls in a closed period.
    std::variant<Json*, FakeAnswer> reverse(const std::string& id, const std::string& reason,
                                            std::string date = {});
    // A reconciliation of the money account's ledger lines, none ticked; gives it.
    Json& startReconciliation(const std::string& accountId, const std::string& date,
                              std::int64_t statementBalance);
    // Whether the ISO date falls in a closed period: no entry may be posted or reversed there.
    bool closedOn(const std::string& date) const;
    // The total of a reconciliation's ticked lines.
    static std::int64_t clearedBalance(const Json& reconciliation);

private:
    using Handler = FakeAnswer (FakeLedger::*)(const RecordedRequest&);

    void addRoutes(FakeBusinessServer& server);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler, bool write);
    FakeAnswer addAccount(const RecordedRequest& request);
    FakeAnswer switchAccount(const RecordedRequest& request);
    FakeAnswer journalList(const RecordedRequest& request);
    FakeAnswer postEntry(const RecordedRequest& request);
    FakeAnswer reverseEntry(const RecordedRequest& request);
    // Why `entry` may not be reversed on `date` (its own date when empty), as the route answers.
    std::optional<FakeAnswer> reversalRefused(const Json* entry, const std::string& date) const;
    FakeAnswer periodList(const RecordedRequest& request);
    FakeAnswer closePeriod(const RecordedRequest& request);
    FakeAnswer reopenPeriod(const RecordedRequest& request);
    FakeAnswer reconciliationList(const RecordedRequest& request);
    FakeAnswer reconciliation(const RecordedRequest& request);
    FakeAnswer startReconciliation(const RecordedRequest& request);
    FakeAnswer reconciliationAction(const RecordedRequest& request);
    FakeAnswer discardReconciliation(const RecordedRequest& request);

    Json* account(const std::string& id);
    // "<code> <name>" of an account, as entry lines and reconciliations name it.
    std::string accountLabel(const std::string& id);
    Json* row(Json& rows, const std::string& id);
    // The reconciliation as its detail answers it, with its cleared balance.
    Json detail(const Json& reconciliation);

    FakeBusinessServer& m_server;
    FakeCatalogue& m_catalogue;
    std::vector<std::pair<QByteArray, QString>> m_routes;
    int m_made = 0; // ids and numbers handed out
};

} // namespace pos::test
