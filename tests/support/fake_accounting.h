// The accounting endpoints of the fake business server around the books of FakeLedger: the
// status and switch-on, the financial reports computed from the chart and the entries, their
// exports, and expenses, each posted to the books as an entry.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_ledger.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// Installs its routes beside the ledger, taking the back office's manager tokens; every route
// wants a live one. Only an owner may manage the books ("can_manage"). Expenses are kept newest
// first, as the server lists them. Tests set the members before the calls and read them
// afterwards.
class FakeAccounting {
public:
    FakeAccounting(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                   FakeCatalogue& catalogue, FakeLedger& ledger);
    ~FakeAccounting();
    FakeAccounting(const FakeAccounting&) = delete;
    FakeAccounting& operator=(const FakeAccounting&) = delete;

    bool started = false;
    Json preview = nullptr; // the status's "preview" while the books are off, when an object
    Json expenses = Json::array();
    std::size_t pageSize = 25;             // when the request names no "per_page"
    bool holdWrites = false;               // the switch-on's and the expenses' writes wait
    bool holdReports = false;              // every report's answer waits
    bool holdExports = false;              // every export's answer waits
    std::optional<std::string> exportName; // the file name an export suggests, when set
    QByteArray exportBytes = "account,amount\n";
    // When set, what the books open with at the switch-on: {"inventory", "payables",
    // "supplier_credit"} as the status's preview shows them, figured at each request instead of
    // `preview`; the switch-on posts them, the owner's equity taking the difference.
    std::function<Json()> openingFigures;
    // Told of every expense recorded as owed to a supplier (no paying account), so that the
    // supplier's own account carries it as a bill.
    std::function<void(const std::string& supplierId, const Json& expense)> owedToSupplier;

    // Records an expense as the route does: debit `accountId`, credit the paying account, or
    // the payables when `paidFrom` is empty. Posted to the books unless `posted` is false (an
    // expense from before, already in the seeded balances). Gives the expense.
    Json& record(const std::string& date, const std::string& accountId, std::int64_t amount,
                 const std::string& paidFrom, const std::string& supplierId,
                 const std::string& payee, bool posted = true);
    // One leg of an event's entry: a positive amount is a debit, a negative one a credit.
    struct Leg {
        std::string account;
        std::int64_t amount;
    };
    // Posts a business event's entry on `date`, or today when its period is closed, and gives
    // its id. Nothing is posted, and the id is empty, while the books are off, when the account
    // of a leg that moves money is not in the chart, when the legs do not balance or when they
    // are all zero.
    std::string postEvent(const std::string& date, const std::string& memo,
                          const std::vector<Leg>& legs);
    // The id of the chart's first account whose `key` is `value`; empty when there is none.
    std::string accountWith(const char* key, const char* value) const;
    // Where money paid by `method` goes: the till's cash for "cash", the bank for the rest.
    std::string moneyAccount(const std::string& method) const;

    // Voids the expense as the route does, its entry reversed when it has one; gives the
    // ledger's refusal instead when the entry may not be reversed.
    std::optional<FakeAnswer> voidExpense(Json& expense, const std::string& reason);

private:
    using Handler = FakeAnswer (FakeAccounting::*)(const RecordedRequest&);

    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler, bool write);
    FakeAnswer status(const RecordedRequest& request);
    FakeAnswer start(const RecordedRequest& request);
    FakeAnswer report(const RecordedRequest& request);
    FakeAnswer expenseList(const RecordedRequest& request);
    FakeAnswer createExpense(const RecordedRequest& request);
    FakeAnswer voidRoute(const RecordedRequest& request);

    // The report `key` over the chart and the entries, with the query it was asked with.
    Json reportOf(const std::string& key, const RecordedRequest& request);
    Json* account(const std::string& id);
    std::string accountLabel(const std::string& id);
    std::string payablesAccount();
    std::string today() const;
    void postOpening();

    FakeBusinessServer& m_server;
    const FakeBackOffice& m_backOffice;
    FakeCatalogue& m_catalogue;
    FakeLedger& m_ledger;
    std::vector<std::pair<QByteArray, QString>> m_routes;
    int m_made = 0;
};

} // namespace pos::test
