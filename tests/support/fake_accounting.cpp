// The fake server's accounting endpoints over the ledger's state.
#include "tests/support/fake_accounting.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/report_words.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

namespace pos::test {
namespace {

// Answers the accounting and expense requests of the fake server from the accounts in the
// catalogue and the journals in the ledger. The constructor ties each route to a handler method,
// and a shared wrapper can hold the answers to writes. Recording an expense posts a balanced entry
// through `postEvent`, and voiding one reverses that entry in the ledger. No entry is posted
// through `postEvent` until `started` is set. Reports are figured anew for each request, with
// debits as positive balances and credits as negative ones.
std::int64_t integerOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// A missing key, a null and a value that is not text all read as empty, which the callers take as
// "not given".
std::string textAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A request without a known manager, or a manager without roles, does not count as the owner's.
bool isOwner(const FakeManager* manager)
{
    if (!manager)
        return false;
    const Json roles = manager->user.value("roles", Json::array());
    return std::any_of(roles.begin(), roles.end(),
                       [](const Json& role) { return role == "owner"; });
}

// The query as it came, each parameter once, so a test or a person sees what was asked.
Json echoedQuery(const RecordedRequest& request)
{
    Json echoed = Json::object();
    // Assigning by name lets the last of repeated parameters win: `from=a&from=b` leaves b.
    for (const auto& [name, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
        echoed[name.toStdString()] = value.toStdString();
    return echoed;
}

Json column(const char* key, const std::string& label, const char* type)
{
    return {{"key", key}, {"label", label}, {"type", type}};
}

// The style is written even when there is none, as null, so each row has the same two keys.
Json line(const Json& cells, const char* style = nullptr)
{
    Json row{{"cells", cells}};
    row["style"] = style ? Json(style) : Json(nullptr);
    return row;
}

// Any type not named here becomes Expenses, so a new account type needs a case of its own.
const char* groupTitle(const std::string& type)
{
    if (type == "asset")
        return "Assets";
    if (type == "liability")
        return "Liabilities";
    if (type == "equity")
        return "Equity";
    if (type == "income")
        return "Income";
    return "Expenses";
}

Json figure(const std::string& label, std::int64_t value)
{
    return {{"label", label}, {"value", value}, {"type", "money"}};
}

// Accounts of these types normally hold a negative balance; `reportOf` uses this to decide which
// way round a total is shown.
bool creditSide(const std::string& type)
{
    return type == "liability" || type == "equity" || type == "income";
}

// What the income and expense accounts leave: income is kept on the credit side, so the profit
// is the negated sum of their balances.
std::int64_t profitOf(const Json& accounts)
{
    // With income at -5000 and expenses at 3000 the profit is 5000 - 3000 = 2000; a loss comes out
    // negative.
    std::int64_t profit = 0;
    for (const Json& known : accounts)
        if (textAt(known, "type") == "income" || textAt(known, "type") == "expense")
            profit -= integerOf(known, "balance");
    return profit;
}

// Dates written year first compare correctly as text. Both ends are included, and an empty end
// leaves that side open.
bool withinDates(const std::string& date, const Json& query)
{
    const std::string from = textAt(query, "from");
    const std::string to = textAt(query, "to");
    return (from.empty() || date >= from) && (to.empty() || date <= to);
}

} // namespace

FakeAccounting::FakeAccounting(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                               FakeCatalogue& catalogue, FakeLedger& ledger)
    : m_server(server), m_backOffice(backOffice), m_catalogue(catalogue), m_ledger(ledger)
{
    // The last argument marks the writes, whose answers `holdWrites` can hold back.
    on(server, "GET", QStringLiteral("accounting/status"), &FakeAccounting::status, false);
    on(server, "POST", QStringLiteral("accounting/start"), &FakeAccounting::start, true);
    on(server, "GET", QStringLiteral("accounting/reports/*"), &FakeAccounting::report, false);
    on(server, "GET", QStringLiteral("expenses"), &FakeAccounting::expenseList, false);
    on(server, "POST", QStringLiteral("expenses"), &FakeAccounting::createExpense, true);
    on(server, "POST", QStringLiteral("expenses/*"), &FakeAccounting::voidRoute, true);
}

// The registered handlers point to this object, so each route gets an answer that does not before
// the object goes. The server must therefore outlive it.
FakeAccounting::~FakeAccounting()
{
    for (const auto& [method, path] : m_routes)
        m_server.on(method, path,
                    [](const RecordedRequest&) { return FakeAnswer::error(503, "gone"); });
}

void FakeAccounting::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                        Handler handler, bool write)
{
    // Kept for the destructor, which has to replace exactly the routes registered here.
    m_routes.emplace_back(method, path);
    server.on(method, path, [this, handler, write](const RecordedRequest& request) {
        FakeAnswer answer = (this->*handler)(request);
        // The flag is read at each request, after the handler has run, so a held write has already
        // changed the state.
        if (write && holdWrites)
            answer.held();
        return answer;
    });
}

Json* FakeAccounting::account(const std::string& id)
{
    return rowById(m_catalogue.accounts, id);
}

// Code "1000" and name "Cash" give "1000 Cash"; an id that is not in the chart is shown as it is.
std::string FakeAccounting::accountLabel(const std::string& id)
{
    const Json* found = account(id);
    return found ? textAt(*found, "code") + " " + textAt(*found, "name") : id;
}

std::string FakeAccounting::payablesAccount()
{
    return accountWith("system_key", "payables");
}

// The first account in chart order wins. The result is empty when none matches, and `postEvent`
// refuses a leg with an empty account unless its amount is zero.
std::string FakeAccounting::accountWith(const char* key, const char* value) const
{
    for (const Json& known : m_catalogue.accounts)
        if (known.value(key, Json()) == Json(value))
            return textAt(known, "id");
    return {};
}

// Every method other than "cash" is taken to go through the bank.
std::string FakeAccounting::moneyAccount(const std::string& method) const
{
    return accountWith("subtype", method == "cash" ? "cash" : "bank");
}

// Uses the fake server's clock in UTC, not the machine's, so the day follows the time a test has
// set.
std::string FakeAccounting::today() const
{
    return QDateTime::fromMSecsSinceEpoch(m_server.business().serverTime(), Qt::UTC)
        .date()
        .toString(Qt::ISODate)
        .toStdString();
}

// Posts one entry and returns its id, or returns an empty string and posts nothing. Positive legs
// are debits and negative legs credits: 5000 on an expense account and -5000 on cash make one line
// of each kind.
std::string FakeAccounting::postEvent(const std::string& date, const std::string& memo,
                                      const std::vector<Leg>& legs)
{
    if (!started)
        return {};
    Json lines = Json::array();
    std::int64_t sum = 0;
    for (const Leg& leg : legs) {
        // Zero legs are dropped before their account is looked up, so a leg without an amount may
        // name no account.
        if (leg.amount == 0)
            continue;
        // One unknown account gives up the whole entry; leaving out just that leg would unbalance
        // the rest.
        if (leg.account.empty() || !account(leg.account))
            return {};
        sum += leg.amount;
        lines.push_back({{"account_id", leg.account},
                         {"debit", leg.amount > 0 ? leg.amount : 0},
                         {"credit", leg.amount < 0 ? -leg.amount : 0}});
    }
    // The legs must cancel out, and at least one must have had an amount.
    if (sum != 0 || lines.empty())
        return {};
    // An entry dated in a closed period is booked today instead of being refused.
    const std::string day = m_ledger.closedOn(date) ? today() : date;
    return textAt(m_ledger.post(day, memo, lines), "id");
}

// The stock and the suppliers' balances as the books open with them; the owner's equity takes
// what the chart held for them before.
void FakeAccounting::postOpening()
{
    // Without a source of figures the books open with no opening entry.
    if (!openingFigures)
        return;
    const Json figures = openingFigures();
    const auto balanceOf = [this](const std::string& id) {
        const Json* found = account(id);
        return found ? integerOf(*found, "balance") : 0;
    };
    const std::string inventory = accountWith("system_key", "inventory");
    const std::string payables = payablesAccount();
    // Only the difference is posted: stock of 50000 against a balance of 20000 adds a debit of
    // 30000.
    const std::int64_t stock = integerOf(figures, "inventory") - balanceOf(inventory);
    // Payables are held as a credit, hence the signs. With 1000 of supplier credit, 8000 owed and
    // a balance of -5000 this is 1000 - 8000 + 5000 = -2000, a further credit of 2000.
    const std::int64_t owed = integerOf(figures, "supplier_credit") -
        integerOf(figures, "payables") - balanceOf(payables);
    // The equity leg is the negated sum of the other two, so the entry balances: 30000 - 2000 -
    // 28000 = 0.
    postEvent(
        today(), "Opening balances",
        {{inventory, stock}, {payables, owed}, {accountWith("type", "equity"), -stock - owed}});
}

FakeAnswer FakeAccounting::status(const RecordedRequest& request)
{
    Json status{{"started", started}, {"can_manage", isOwner(m_backOffice.managerOf(request))}};
    // Live figures take precedence over the fixed `preview`, and either is shown only until
    // accounting has started.
    const Json shown = openingFigures ? openingFigures() : preview;
    if (!started && shown.is_object())
        status["preview"] = shown;
    return data(200, status);
}

FakeAnswer FakeAccounting::start(const RecordedRequest& request)
{
    // The role is checked before the state, so a manager who is not the owner gets 403 whether or
    // not accounting is on.
    if (!isOwner(m_backOffice.managerOf(request)))
        return FakeAnswer::error(403, "forbidden");
    if (started)
        return fieldError("balances", "Accounting is already on.");
    const BodyFields body(request);
    if (!body.has("balances"))
        body.refuse("balances", "Give the opening balances, or none.");
    body.array("balances");
    // Must come before `postOpening`, because `postEvent` posts nothing while this is false.
    started = true;
    postOpening();
    return data(200, {{"started", true}});
}

FakeAnswer FakeAccounting::report(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    const std::string key = pathSegment(request, 2);
    // The path is accounting/reports/key, with an optional fourth segment for the export. An
    // export sends the same preset bytes whatever the key is.
    if (segments.size() == 4 && segments[3] == QLatin1String("export")) {
        FakeAnswer answer = FakeAnswer::bytes(200, "application/octet-stream", exportBytes);
        // The header is left out when no name is set, so a reader can also be tested without a
        // suggested file name.
        if (exportName)
            answer.withHeader("Content-Disposition",
                              QByteArray("attachment; filename=\"") + exportName->c_str() + '"');
        if (holdExports)
            answer.held();
        return answer;
    }
    if (segments.size() != 3)
        return FakeAnswer::error(404, "not_found");
    FakeAnswer answer = data(200, reportOf(key, request));
    // Exports and reports are held by separate flags, so one can wait while the other is answered.
    if (holdReports)
        answer.held();
    return answer;
}

// Builds one of three kinds of table: journal lines, expenses, or account balances by group. An
// unknown key is not refused but gets the balances of all accounts.
Json FakeAccounting::reportOf(const std::string& key, const RecordedRequest& request)
{
    const Json query = echoedQuery(request);
    const ReportWords words(request.header("X-Locale"));
    Json rows = Json::array();
    Json columns;
    std::int64_t total = 0;
    Json summary; // a single "Total" of `total` unless the report sums up to figures of its own
    if (key == "general-ledger" || key == "journal") {
        columns = {column("date", words("Date"), "date"), column("entry", words("Entry"), "text"),
                   column("account", words("Account"), "text"),
                   column("debit", words("Debit"), "money"),
                   column("credit", words("Credit"), "money")};
        const std::string only = textAt(query, "account_id");
        for (const Json& entry : m_ledger.journals) {
            if (!withinDates(textAt(entry, "entry_date"), query))
                continue;
            for (const Json& posted : entry["lines"]) {
                // The filter works on lines, not entries, so an entry can appear with only the
                // side that touches the chosen account.
                if (!only.empty() && textAt(posted, "account_id") != only)
                    continue;
                rows.push_back(line({{"date", entry["entry_date"]},
                                     {"entry", entry["number"]},
                                     {"account", posted["account"]},
                                     {"debit", posted["debit"]},
                                     {"credit", posted["credit"]}}));
                // Only debits are summed, since adding the credits would count a balanced entry
                // twice.
                total += integerOf(posted, "debit");
            }
        }
        rows.push_back(line({{"entry", words("Total")}, {"debit", total}}, "total"));
    } else if (key == "expenses") {
        columns = {column("date", words("Date"), "date"), column("number", words("Number"), "text"),
                   column("account", words("Account"), "text"),
                   column("total", words("Total"), "money")};
        for (const Json& expense : expenses)
            if (expense["voided_at"].is_null() &&
                withinDates(textAt(expense, "expense_date"), query)) {
                rows.push_back(line({{"date", expense["expense_date"]},
                                     {"number", expense["number"]},
                                     {"account", expense["account"]},
                                     {"total", expense["total"]}}));
                total += integerOf(expense, "total");
            }
        rows.push_back(line({{"account", words("Total")}, {"total", total}}, "total"));
    } else {
        // Every other report lists the balances of the accounts it is about, by group.
        const std::function<bool(const Json&)> about = [&key](const Json& known) {
            const std::string type = textAt(known, "type");
            const std::string system = textAt(known, "system_key");
            if (key == "profit-and-loss")
                return type == "income" || type == "expense";
            if (key == "balance-sheet")
                return type == "asset" || type == "liability" || type == "equity";
            if (key == "cash-flow" || key == "bank-reconciliation")
                return textAt(known, "subtype") == "cash" || textAt(known, "subtype") == "bank";
            if (key == "tax-summary")
                return system == "output_tax";
            if (key == "receivables-ageing" || key == "customer-statement")
                return system == "receivables";
            if (key == "payables-ageing" || key == "supplier-statement")
                return system == "payables";
            if (key == "stock-vs-ledger")
                return system == "inventory";
            // Reaches the trial balance and any key not named above, which list the whole chart.
            return true;
        };
        columns = {
            column("code", words("Code"), "text"), column("account", words("Account"), "text"),
            column("debit", words("Debit"), "money"), column("credit", words("Credit"), "money")};
        std::int64_t credits = 0;
        bool onlyCreditSide = true;
        // Rows that count go through here, so the two sums cannot drift from what is listed.
        // Headings and total rows are pushed directly and stay out of the sums.
        const auto shown = [&](const Json& cells) {
            rows.push_back(line(cells));
            total += integerOf(cells, "debit");
            credits += integerOf(cells, "credit");
        };
        // Taken over the whole chart, because the balance sheet needs the profit although it
        // leaves out income and expense accounts.
        const std::int64_t profit = profitOf(m_catalogue.accounts);
        for (const char* type : {"asset", "liability", "equity", "income", "expense"}) {
            bool headed = false;
            // The heading is written with the group's first row, so a group without rows gets
            // none.
            const auto head = [&] {
                if (!headed)
                    rows.push_back(line({{"account", words(groupTitle(type))}}, "heading"));
                headed = true;
            };
            for (const Json& known : m_catalogue.accounts) {
                if (textAt(known, "type") != type || !about(known))
                    continue;
                head();
                // One account from the debit side is enough to turn this off for the whole report.
                onlyCreditSide = onlyCreditSide && creditSide(type);
                const std::int64_t balance = integerOf(known, "balance");
                shown({{"code", known["code"]},
                       {"account", known["name"]},
                       {"debit", balance > 0 ? balance : 0},
                       {"credit", balance < 0 ? -balance : 0}});
            }
            // The period's profit is the owners' until it is closed into their equity, so the
            // balance sheet balances only with it.
            if (key == "balance-sheet" && std::string(type) == "equity") {
                // Needed here too, since a chart without equity accounts has not had this heading
                // written yet.
                head();
                // With assets of 12000, liabilities of 4000, equity of 6000 and a profit of 2000,
                // both sides come to 12000.
                shown({{"code", nullptr},
                       {"account", words("Profit for the period")},
                       {"debit", profit < 0 ? -profit : 0},
                       {"credit", profit > 0 ? profit : 0}});
            }
        }
        rows.push_back(
            line({{"account", words("Total")}, {"debit", total}, {"credit", credits}}, "total"));
        if (key == "profit-and-loss") {
            // Pushed without `shown`, as this is the difference between the sides and must not be
            // added to the totals above it.
            rows.push_back(line({{"account", words("Net profit")},
                                 {"debit", profit < 0 ? -profit : 0},
                                 {"credit", profit > 0 ? profit : 0}},
                                "total"));
            summary = Json::array({figure(words("Net profit"), profit)});
        } else if (key == "trial-balance" || key == "balance-sheet") {
            summary =
                Json::array({figure(words("Debits"), total), figure(words("Credits"), credits)});
        } else if (onlyCreditSide) {
            // Owed to suppliers or to the tax office: what these accounts hold is a credit.
            total = credits - total;
        } else {
            // For the other reports debits count as positive: 9000 debit and 1000 credit give
            // 8000.
            total -= credits;
        }
    }
    std::string subtitle;
    // Parameters are joined as "from A · to B"; `echoedQuery` stores only text, so reading each
    // value as a string holds.
    for (const auto& [name, value] : query.items())
        subtitle += (subtitle.empty() ? "" : " · ") + name + " " + value.get<std::string>();
    return {{"key", key},
            {"title", words.title(key)},
            {"subtitle", subtitle},
            {"query", query},
            {"summary", summary.is_null() ? Json::array({figure(words("Total"), total)}) : summary},
            {"columns", columns},
            {"rows", rows}};
}

FakeAnswer FakeAccounting::expenseList(const RecordedRequest& request)
{
    return listPage(expenses, request, pageSize);
}

// Books an expense without checking its fields; `createExpense` does that first. An empty
// `paidFrom` means it is still owed, so payables is credited instead of a cash or bank account.
Json& FakeAccounting::record(const std::string& date, const std::string& accountId,
                             std::int64_t amount, const std::string& paidFrom,
                             const std::string& supplierId, const std::string& payee, bool posted)
{
    // Counted up once, so the id, the number and the journal memo agree: the third expense is
    // exp-3, EX-3 and "Expense EX-3".
    const int number = ++m_made;
    const std::string credited = paidFrom.empty() ? payablesAccount() : paidFrom;
    const std::string entry = posted ? postEvent(date, "Expense EX-" + std::to_string(number),
                                                 {{accountId, amount}, {credited, -amount}})
                                     : std::string();
    // Null both when no posting was asked for and when `postEvent` declined, for example before
    // accounting has started.
    const Json journalId = entry.empty() ? Json(nullptr) : Json(entry);
    const Json* supplier = rowById(m_catalogue.suppliers, supplierId);
    Json expense{{"id", "exp-" + std::to_string(number)},
                 {"number", "EX-" + std::to_string(number)},
                 {"expense_date", date},
                 {"account", accountLabel(accountId)},
                 {"payee", payee.empty() ? Json(nullptr) : Json(payee)},
                 {"supplier", supplier ? (*supplier)["name"] : Json(nullptr)},
                 {"total", amount},
                 {"paid_from", paidFrom.empty() ? Json(nullptr) : Json(accountLabel(paidFrom))},
                 {"voided_at", nullptr},
                 {"journal_id", journalId}};
    // The newest expense goes first, which is also why `front()` below is the row just made.
    expenses.insert(expenses.begin(), expense);
    // Only an unpaid expense with a known supplier is passed on, and the callback gets the stored
    // row, not the local copy.
    if (paidFrom.empty() && supplier && owedToSupplier)
        owedToSupplier(supplierId, expenses.front());
    return expenses.front();
}

// Returns the ledger's refusal, or nothing once the expense is voided.
std::optional<FakeAnswer> FakeAccounting::voidExpense(Json& expense, const std::string& reason)
{
    const std::string journal = textAt(expense, "journal_id");
    // An expense that never reached the ledger has nothing to reverse and is only marked as
    // voided.
    if (rowById(m_ledger.journals, journal)) {
        auto reversed = m_ledger.reverse(journal, reason);
        // Leaving before the mark is set keeps a refused expense as it was, in step with its
        // journal entry.
        if (auto* refused = std::get_if<FakeAnswer>(&reversed))
            return *refused;
    }
    // The time is noon on the expense's own date, not the clock, so it is the same on each run.
    expense["voided_at"] = textAt(expense, "expense_date") + "T12:00:00Z";
    return std::nullopt;
}

FakeAnswer FakeAccounting::createExpense(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    // Every refused field, in the order of the form, as the server lists them.
    Json errors = Json::object();
    const std::string date = textAt(body, "expense_date");
    const std::string accountId = textAt(body, "account_id");
    const std::string paidFrom = textAt(body, "paid_from_account_id");
    // The length is checked first, so the ledger is asked only about text as long as a full date.
    if (date.size() != 10)
        errors["expense_date"] = {"Give the expense a date."};
    else if (m_ledger.closedOn(date))
        errors["expense_date"] = {"The period of this date is closed."};
    if (!account(accountId))
        errors["account_id"] = {"The selected account is invalid."};
    // Amounts are whole hundredths, so 1 is the 0.01 of the message. A missing or fractional
    // amount reads as 0 and is refused here too.
    if (integerOf(body, "amount") < 1)
        errors["amount"] = {"The amount must be at least 0.01."};
    if (!paidFrom.empty() && !account(paidFrom))
        errors["paid_from_account_id"] = {"The selected paying account is invalid."};
    // An unpaid expense needs a payables account to be credited. This and the check above exclude
    // each other, so neither overwrites the other's message.
    if (paidFrom.empty() && payablesAccount().empty())
        errors["paid_from_account_id"] = {"Choose where the expense was paid from."};
    // Nothing has been recorded up to here, so a refused request uses up no number and posts no
    // entry.
    if (!errors.empty())
        return FakeAnswer::json(422,
                                {{"message", "The given data was invalid."}, {"errors", errors}});
    return data(201,
                record(date, accountId, integerOf(body, "amount"), paidFrom,
                       textAt(body, "supplier_id"), textAt(body, "payee")));
}

FakeAnswer FakeAccounting::voidRoute(const RecordedRequest& request)
{
    // Points to the row in the list itself, so `voidExpense` marks the stored expense and the
    // answer below shows it voided.
    Json* expense = rowById(expenses, pathSegment(request, 1));
    if (!expense || pathSegment(request, 2) != "void")
        return FakeAnswer::error(404, "not_found");
    // Checked before the reason, so a second void is refused as such and the entry is not reversed
    // twice.
    if (!(*expense)["voided_at"].is_null())
        return fieldError("expense", "This expense is already voided.");
    // A null `paid_from` is how `record` marks an expense that was not paid at once.
    if ((*expense)["paid_from"].is_null())
        return fieldError("expense", "An expense owed to a supplier is voided in payables.");
    const std::string reason = textAt(BodyFields(request).body(), "reason");
    if (reason.empty())
        return fieldError("reason", "Say why the expense is voided.");
    if (auto refused = voidExpense(*expense, reason))
        return *refused;
    return data(200, *expense);
}

} // namespace pos::test
