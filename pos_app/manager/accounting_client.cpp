// The accounting calls of the back office.
#include "pos_app/manager/accounting_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"
#include "pos_core/errors.h"

namespace pos::app::accounting_api {
namespace {

using namespace client_calls;

// Each call turns typed arguments into a path, a query or a JSON body and hands them to
// ManagerJson. Reads then go through a helper that makes records or pages of the answer, while the
// export returns the downloaded file as it comes. Writes yield no value, so a caller that needs
// the new state has to ask for it again.
Json textOrNull(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

// Every key is present in every body: an optional id that is not set goes out as null. Only
// presence is tested, so an id set to an empty string is sent as an empty string, whereas a blank
// payee or reference becomes null.
Json expenseBody(const NewExpense& expense)
{
    return {{"expense_date", expense.date},
            {"account_id", expense.accountId},
            {"amount", expense.amount},
            {"tax_id", textOrNull(expense.taxId)},
            {"tax_inclusive", expense.taxInclusive},
            {"paid_from_account_id", textOrNull(expense.paidFromAccountId)},
            {"supplier_id", textOrNull(expense.supplierId)},
            {"payee", trimmedOrNull(expense.payee)},
            {"reference", trimmedOrNull(expense.reference)}};
}

QCoro::Task<AccountingStatus> status(const ManagerApi& api)
{
    return fromData(ManagerJson::getJson(api, QStringLiteral("accounting/status")),
                    AccountingStatus::fromJson);
}

QCoro::Task<> start(const ManagerApi& api)
{
    return ignoringAnswer(ManagerJson::postJson(api, QStringLiteral("accounting/start"),
                                                Json{{"balances", Json::array()}}));
}

QCoro::Task<ResultPage<ExpenseRow>> expenses(const ManagerApi& api, int page)
{
    ApiTexts query{{QStringLiteral("per_page"), QString::number(expensePageSize)}};
    // The first page is asked for by leaving the parameter out; page 3 sends per_page 100 and page
    // 3.
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    return resultPage<ExpenseRow>(ManagerJson::getJson(api, QStringLiteral("expenses"), query),
                                  page);
}

QCoro::Task<> recordExpense(const ManagerApi& api, NewExpense expense)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("expenses"), expenseBody(expense)));
}

// The id goes into the path and the reason into the body, untrimmed here, unlike an expense's
// payee.
QCoro::Task<> voidExpense(const ManagerApi& api, std::string expenseId, std::string reason)
{
    return ignoringAnswer(ManagerJson::postJson(
        api,
        ManagerApi::resourcePath(QStringLiteral("expenses/"), expenseId, QStringLiteral("/void")),
        Json{{"reason", reason}}));
}

QCoro::Task<Report> report(const ManagerApi& api, std::string key, ApiTexts query)
{
    return fromData(
        ManagerJson::getJson(
            api, ManagerApi::resourcePath(QStringLiteral("accounting/reports/"), key), query),
        &Report::fromJson);
}

// Uses the report's own path with "/export" after the key; the answer is a file, so no "data"
// object is read from it.
QCoro::Task<DownloadedFile> exportReport(const ManagerApi& api, std::string key, ApiTexts query)
{
    return ManagerJson::download(api,
                                 ManagerApi::resourcePath(QStringLiteral("accounting/reports/"),
                                                          key, QStringLiteral("/export")),
                                 std::move(query));
}

QCoro::Task<AllPages<NamedEntry>> customerChoices(const ManagerApi& api)
{
    return allRecords<NamedEntry>(everyPage(api, QStringLiteral("customers")));
}

} // namespace pos::app::accounting_api
