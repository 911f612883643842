// The accounting calls of the back office: the books' status and their switch-on, expenses
// with their void, the financial reports and the customers a statement is asked for.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/accounting_records.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/report_record.h"
#include "pos_app/manager/result_page.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

class ManagerApi;

namespace accounting_api {

struct NewExpense {
    std::string date; // YYYY-MM-DD
    std::string accountId;
    std::int64_t amount = 0; // minor units
    std::optional<std::string> taxId;
    bool taxInclusive = false;
    // None for an expense owed to its supplier rather than paid.
    std::optional<std::string> paidFromAccountId;
    std::optional<std::string> supplierId;
    std::string payee;     // trimmed; null when blank
    std::string reference; // trimmed; null when blank
};

inline constexpr int expensePageSize = 100;

QCoro::Task<AccountingStatus> status(const ManagerApi& api);
// Switches the books on with no opening balances of this device's own.
QCoro::Task<> start(const ManagerApi& api);

QCoro::Task<ResultPage<ExpenseRow>> expenses(const ManagerApi& api, int page = 1);
QCoro::Task<> recordExpense(const ManagerApi& api, NewExpense expense);
QCoro::Task<> voidExpense(const ManagerApi& api, std::string expenseId, std::string reason);

// The report `key` asked with `query`, read from the answer's "data" object; an answer without
// one, or a report that does not read, is a core::TypeError.
QCoro::Task<Report> report(const ManagerApi& api, std::string key, ApiTexts query);
// The same report as the server's file, `query` naming its format. Not watched: a refused file
// never ends the manager session.
QCoro::Task<DownloadedFile> exportReport(const ManagerApi& api, std::string key, ApiTexts query);
// Every customer by id and name, for a statement; says when the list was cut short.
QCoro::Task<AllPages<NamedEntry>> customerChoices(const ManagerApi& api);

// What the writes send, keys in the server's order.
nlohmann::ordered_json expenseBody(const NewExpense& expense);

} // namespace accounting_api
} // namespace pos::app
