// The ledger calls of the back office.
#include "pos_app/manager/ledger_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/ledger_values.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"

namespace pos::app::ledger_api {
namespace {

using namespace client_calls;

// Made inside each call: an id that is no path segment fails that call like a refused one.
QString reconciliationPath(const std::string& id, const QString& suffix = {})
{
    // The id "7" with the suffix "/mark" gives "accounting/reconciliations/7/mark"; without a
    // suffix the path names the reconciliation itself, to read or to delete.
    return ManagerApi::resourcePath(QStringLiteral("accounting/reconciliations/"), id, suffix);
}

// It has no closing slash because it names the whole collection, for listing and adding;
// setAccountActive uses its own prefix, which ends in a slash for the id to follow.
const QString accountsPath = QStringLiteral("accounting/accounts");

// Reversing an entry and reopening a period send this same body.
Json reasonBody(const std::string& reason)
{
    return {{"reason", reason}};
}

} // namespace

Json newAccountBody(const NewAccount& account)
{
    return {{"code", account.code},
            {"name", account.name},
            {"type", account.type},
            {"subtype", account.subtype}};
}

Json entryBody(const NewEntry& entry)
{
    // Starting from an explicit array makes an entry without lines send [] rather than null.
    Json lines = Json::array();
    // Both amounts go out on each line, so a debit of 500 travels as "debit": 500 with "credit":
    // 0.
    for (const NewEntryLine& line : entry.lines)
        lines.push_back(
            {{"account_id", line.accountId}, {"debit", line.debit}, {"credit", line.credit}});
    return {{"entry_date", entry.date}, {"memo", entry.memo}, {"lines", lines}};
}

Json reconciliationBody(const NewReconciliation& start)
{
    return {{"account_id", start.accountId},
            {"statement_date", start.statementDate},
            {"statement_balance", start.statementBalance}};
}

QCoro::Task<std::vector<LedgerAccount>> accounts(const ManagerApi& api)
{
    // This is no coroutine of its own: it hands the caller the task of pageRecords directly.
    return pageRecords<LedgerAccount>(ManagerJson::getJson(api, accountsPath));
}

QCoro::Task<> addAccount(const ManagerApi& api, NewAccount account)
{
    // The account is a by-value parameter, so the coroutine's frame owns it however long the
    // caller's own copy lives.
    co_await ignoringAnswer(ManagerJson::postJson(api, accountsPath, newAccountBody(account)));
}

QCoro::Task<> setAccountActive(const ManagerApi& api, std::string accountId, bool active)
{
    // The path is built inside the coroutine, so an id that resourcePath refuses fails the
    // returned task instead of throwing at the call.
    co_await ignoringAnswer(ManagerJson::patchJson(
        api, ManagerApi::resourcePath(QStringLiteral("accounting/accounts/"), accountId),
        Json{{"is_active", active}}));
}

QCoro::Task<ResultPage<JournalEntry>> journals(const ManagerApi& api, int page)
{
    // The page number is used twice: in the query, to choose what the server sends, and in
    // resultPage, to go with the records read. Page 3 is asked for as per_page=100 and page=3.
    co_return co_await resultPage<JournalEntry>(
        ManagerJson::getJson(
            api, QStringLiteral("accounting/journals"),
            ApiTexts{{QStringLiteral("per_page"), QString::number(journalPageSize)},
                     {QStringLiteral("page"), QString::number(page)}}),
        page);
}

QCoro::Task<> postEntry(const ManagerApi& api, NewEntry entry)
{
    co_await ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("accounting/journals"), entryBody(entry)));
}

QCoro::Task<> reverseEntry(const ManagerApi& api, std::string entryId, std::string reason)
{
    // The id sits between prefix and suffix, so entry "42" is reversed at
    // "accounting/journals/42/reverse".
    co_await ignoringAnswer(
        ManagerJson::postJson(api,
                              ManagerApi::resourcePath(QStringLiteral("accounting/journals/"),
                                                       entryId, QStringLiteral("/reverse")),
                              reasonBody(reason)));
}

QCoro::Task<std::vector<AccountingPeriod>> periods(const ManagerApi& api)
{
    co_return co_await pageRecords<AccountingPeriod>(
        ManagerJson::getJson(api, QStringLiteral("accounting/periods")));
}

QCoro::Task<> closePeriod(const ManagerApi& api, std::string startsOn, std::string endsOn)
{
    // A period is closed by its first and last day, whereas reopenPeriod names it by the id that
    // periods() read.
    co_await ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("accounting/periods/close"),
                              Json{{"starts_on", startsOn}, {"ends_on", endsOn}}));
}

QCoro::Task<> reopenPeriod(const ManagerApi& api, std::string periodId, std::string reason)
{
    co_await ignoringAnswer(
        ManagerJson::postJson(api,
                              ManagerApi::resourcePath(QStringLiteral("accounting/periods/"),
                                                       periodId, QStringLiteral("/reopen")),
                              reasonBody(reason)));
}

QCoro::Task<std::vector<ReconciliationSummary>> reconciliations(const ManagerApi& api)
{
    co_return co_await pageRecords<ReconciliationSummary>(
        ManagerJson::getJson(api, QStringLiteral("accounting/reconciliations")));
}

QCoro::Task<std::string> startReconciliation(const ManagerApi& api, NewReconciliation start)
{
    // The answer is kept in a named variable because the object taken from it on the next line is
    // read in place.
    const Json answer = co_await ManagerJson::postJson(
        api, QStringLiteral("accounting/reconciliations"), reconciliationBody(start));
    const std::string id = server_object::textFormOrEmpty(server_object::dataObject(answer), "id");
    // This is the test resourcePath applies, so an id returned from here is accepted by the later
    // calls that read, mark, complete or discard the reconciliation. An absent id reads as empty
    // and fails here.
    if (!ManagerApi::isPathSegment(id))
        throw BadRow("the reconciliation started has no id");
    co_return id;
}

QCoro::Task<BankReconciliation> reconciliation(const ManagerApi& api, std::string id)
{
    co_return BankReconciliation::fromAnswer(
        co_await ManagerJson::getJson(api, reconciliationPath(id)));
}

QCoro::Task<> markLine(const ManagerApi& api, std::string reconciliationId, std::string lineId,
                       bool cleared)
{
    // The server takes a list of lines, so the single id is wrapped: line "9" travels as
    // "line_ids": ["9"]. Json::array spells the list out, since a lone value in braces might not
    // become one. Marking and unmarking share this path and differ only in "cleared".
    co_await ignoringAnswer(
        ManagerJson::postJson(api, reconciliationPath(reconciliationId, QStringLiteral("/mark")),
                              Json{{"line_ids", Json::array({lineId})}, {"cleared", cleared}}));
}

QCoro::Task<> completeReconciliation(const ManagerApi& api, std::string id)
{
    // No body is passed, as the path already names the reconciliation and the step.
    co_await ignoringAnswer(
        ManagerJson::postJson(api, reconciliationPath(id, QStringLiteral("/complete"))));
}

QCoro::Task<> discardReconciliation(const ManagerApi& api, std::string id)
{
    // The path is the one reconciliation() reads; only the method differs.
    co_await ignoringAnswer(ManagerJson::deleteJson(api, reconciliationPath(id)));
}

} // namespace pos::app::ledger_api
