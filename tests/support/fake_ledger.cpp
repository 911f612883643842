// The fake server's books over in-memory state.
#include "tests/support/fake_ledger.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace pos::test {
namespace {

// The decoded path segment `index` below the API root ("accounting" is 0).
std::string segment(const RecordedRequest& request, int index)
{
    // Everything after the first "/api/v1/" is split at the slashes, and only then is the chosen
    // piece decoded, so an encoded slash inside an id does not split it. For
    // ".../api/v1/accounting/journals/je-3/reverse", index 2 gives "je-3" and index 3 gives
    // "reverse". An index past the end gives an empty string, which the handlers treat as an
    // unknown id or action.
    const QStringList segments =
        request.path.section(QStringLiteral("/api/v1/"), 1).split(QLatin1Char('/'));
    return QUrl::fromPercentEncoding(segments.value(index).toUtf8()).toStdString();
}

// An amount that is missing, null or not an integer counts as 0, so an entry line may leave out
// the side it does not use. A fraction or a number sent as text is 0 too.
std::int64_t amountOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// Looks at the shape alone: ten characters with dashes at indexes 4 and 7. This fixed width with
// the year first is what lets closedOn, closePeriod and startReconciliation compare dates as plain
// text.
bool isDate(const std::string& text)
{
    return text.size() == 10 && text[4] == '-' && text[7] == '-';
}

} // namespace

FakeLedger::FakeLedger(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                       FakeCatalogue& catalogue)
    : m_server(server), m_catalogue(catalogue)
{
    addRoutes(server);
}

FakeLedger::~FakeLedger()
{
    // The installed handlers hold this ledger's address, so each is replaced by one that captures
    // nothing. It calls the server's own on(), because FakeLedger::on would append to m_routes
    // while this loop walks it.
    for (const auto& [method, path] : m_routes)
        m_server.on(method, path,
                    [](const RecordedRequest&) { return FakeAnswer::error(503, "gone"); });
}

void FakeLedger::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                    Handler handler, bool write)
{
    // Remembered for the destructor, which must answer for every route installed here.
    m_routes.emplace_back(method, path);
    server.on(method, path, [this, handler, write](const RecordedRequest& request) {
        // The handler runs before the answer is held, so a held write has already changed the
        // books and only its answer is late. holdWrites is read at each request, so a test can
        // switch it after the routes are installed. Refusals of a write are held as well.
        FakeAnswer answer = (this->*handler)(request);
        if (write && holdWrites)
            answer.held();
        return answer;
    });
}

void FakeLedger::addRoutes(FakeBusinessServer& server)
{
    on(server, "POST", QStringLiteral("accounting/accounts"), &FakeLedger::addAccount, true);
    on(server, "PATCH", QStringLiteral("accounting/accounts/*"), &FakeLedger::switchAccount, true);
    on(server, "GET", QStringLiteral("accounting/journals"), &FakeLedger::journalList, false);
    on(server, "POST", QStringLiteral("accounting/journals"), &FakeLedger::postEntry, true);
    on(server, "POST", QStringLiteral("accounting/journals/*"), &FakeLedger::reverseEntry, true);
    on(server, "GET", QStringLiteral("accounting/periods"), &FakeLedger::periodList, false);
    on(server, "POST", QStringLiteral("accounting/periods/*"), &FakeLedger::reopenPeriod, true);
    on(server, "POST", QStringLiteral("accounting/periods/close"), &FakeLedger::closePeriod, true);
    on(server, "GET", QStringLiteral("accounting/reconciliations"), &FakeLedger::reconciliationList,
       false);
    on(server, "GET", QStringLiteral("accounting/reconciliations/*"), &FakeLedger::reconciliation,
       false);
    on(server, "POST", QStringLiteral("accounting/reconciliations"),
       &FakeLedger::startReconciliation, true);
    on(server, "POST", QStringLiteral("accounting/reconciliations/*"),
       &FakeLedger::reconciliationAction, true);
    on(server, "DELETE", QStringLiteral("accounting/reconciliations/*"),
       &FakeLedger::discardReconciliation, true);
}

// Gives the first row with that id, or null. The pointer goes into the array itself, so writing
// through it changes the books, and adding to or erasing from that array makes it stale.
Json* FakeLedger::row(Json& rows, const std::string& id)
{
    for (Json& found : rows)
        if (found.value("id", "") == id)
            return &found;
    return nullptr;
}

// The chart belongs to the catalogue, not to the ledger: what is changed through this pointer is
// what the catalogue holds.
Json* FakeLedger::account(const std::string& id)
{
    return row(m_catalogue.accounts, id);
}

std::string FakeLedger::accountLabel(const std::string& id)
{
    const Json* found = account(id);
    // An unknown account is named by its bare id, so post() can write a line for an account the
    // chart does not have.
    if (!found)
        return id;
    // A code or name that is not text becomes empty, but both keys must exist, since operator[] on
    // a const object does not cater for a missing one. Code "1000" and name "Cash" give "1000
    // Cash".
    const auto text = [found](const char* key) {
        return (*found)[key].is_string() ? (*found)[key].get<std::string>() : std::string();
    };
    return text("code") + " " + text("name");
}

FakeAnswer FakeLedger::addAccount(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const std::string code = textOf(body, "code");
    if (code.empty())
        return fieldError("code", "Give the account a code.");
    if (textOf(body, "name").empty())
        return fieldError("name", "Give the account a name.");
    // Codes are compared exactly and against inactive accounts too, so switching an account off
    // does not free its code.
    if (std::any_of(m_catalogue.accounts.begin(), m_catalogue.accounts.end(),
                    [&](const Json& known) { return known.value("code", "") == code; }))
        return fieldError("code", "Another account has this code.");
    // A null system_key is what lets switchAccount change this account later. The type and subtype
    // are stored unchecked, but startReconciliation accepts only the subtypes "cash" and "bank".
    Json added{{"id", "acc-new-" + std::to_string(++m_made)},
               {"code", code},
               {"name", textOf(body, "name")},
               {"type", textOf(body, "type")},
               {"subtype", textOf(body, "subtype")},
               {"system_key", nullptr},
               {"is_active", true},
               {"balance", 0}};
    m_catalogue.accounts.push_back(added);
    return data(201, added);
}

FakeAnswer FakeLedger::switchAccount(const RecordedRequest& request)
{
    Json* found = account(segment(request, 2));
    if (!found)
        return FakeAnswer::error(404, "not_found");
    const Json body = BodyFields(request).body();
    if (!body.contains("is_active") || !body["is_active"].is_boolean())
        return fieldError("is_active", "Say whether the account is active.");
    // Any text in system_key marks an account that cannot be switched. A null or absent key leaves
    // it free.
    if ((*found)["system_key"].is_string())
        return FakeAnswer::error(422, "system_account");
    (*found)["is_active"] = body["is_active"];
    return data(200, *found);
}

FakeAnswer FakeLedger::journalList(const RecordedRequest& request)
{
    return listPage(journals, request, pageSize);
}

// Makes no checks of its own: postEntry and reverse check dates and accounts before calling, while
// a test calling it directly can write any entry. The reference it gives is good only until
// journals changes again.
Json& FakeLedger::post(const std::string& date, const std::string& memo, const Json& lines)
{
    // One counter serves accounts, entries, periods, reconciliations and their lines, so entry
    // numbers rise but may skip: after "JE-4" and a new account, the next entry is "JE-6".
    const int number = ++m_made;
    // Both reversal links are written as null rather than left out, because reversalRefused reads
    // them from a const entry and needs the keys to be there.
    Json entry{{"id", "je-" + std::to_string(number)},
               {"number", "JE-" + std::to_string(number)},
               {"memo", memo},
               {"entry_date", date},
               {"total", 0},
               {"reversed_by_id", nullptr},
               {"reversal_of_id", nullptr},
               {"lines", Json::array()}};
    std::int64_t total = 0;
    for (const Json& line : lines) {
        const std::string id = line.value("account_id", "");
        const std::int64_t debit = amountOf(line, "debit");
        const std::int64_t credit = amountOf(line, "credit");
        // Only the debits make the total, which in a balanced entry equals the credits. Debiting
        // cash 500 and crediting sales 500 gives a total of 500, cash up by 500 and sales down by
        // 500.
        total += debit;
        if (Json* moved = account(id))
            (*moved)["balance"] = amountOf(*moved, "balance") + debit - credit;
        entry["lines"].push_back({{"account_id", id},
                                  {"account", accountLabel(id)},
                                  {"description", line.value("description", Json())},
                                  {"debit", debit},
                                  {"credit", credit}});
    }
    entry["total"] = total;
    // Goes in at the front to keep the newest first. This shifts every other entry, so pointers
    // and references into journals taken earlier no longer hold.
    journals.insert(journals.begin(), entry);
    return journals.front();
}

FakeAnswer FakeLedger::postEntry(const RecordedRequest& request)
{
    // All checks come before post(), so a refused entry leaves journals and balances untouched.
    const Json body = BodyFields(request).body();
    const Json lines = body.value("lines", Json::array());
    if (!isDate(textOf(body, "entry_date")))
        return fieldError("entry_date", "Give the entry a date.");
    if (closedOn(textOf(body, "entry_date")))
        return fieldError("entry_date", "The period of this date is closed.");
    if (!lines.is_array() || lines.size() < 2)
        return fieldError("lines", "An entry needs at least two lines.");
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (const Json& line : lines) {
        // The object test has to come first, as value() throws on anything that is not an object.
        if (!line.is_object() || !account(line.value("account_id", "")))
            return fieldError("lines", "Every line needs an account of the chart.");
        debits += amountOf(line, "debit");
        credits += amountOf(line, "credit");
    }
    // Sums are compared over the whole entry, not line by line: debits of 300 and 200 against one
    // credit of 500 pass. The test for zero refuses an entry whose lines carry no amounts at all.
    if (debits != credits || debits == 0)
        return fieldError("lines", "The debits and the credits must be equal.");
    return data(201, post(textOf(body, "entry_date"), textOf(body, "memo"), lines));
}

std::optional<FakeAnswer> FakeLedger::reversalRefused(const Json* entry,
                                                      const std::string& date) const
{
    // Takes the result of row() as it is: a null entry is the 404 case.
    if (!entry)
        return FakeAnswer::error(404, "not_found");
    // Either link refuses, so an entry can be reversed once and a reversing entry cannot be
    // reversed in turn.
    if (!(*entry)["reversed_by_id"].is_null() || !(*entry)["reversal_of_id"].is_null())
        return fieldError("entry", "This entry is already reversed.");
    if (closedOn(date.empty() ? textOf(*entry, "entry_date") : date))
        return fieldError("entry", "The period of this entry is closed.");
    return std::nullopt;
}

std::variant<Json*, FakeAnswer> FakeLedger::reverse(const std::string& id,
                                                    const std::string& reason, std::string date)
{
    // The refusal is settled before anything is written, so a failed reversal leaves the books as
    // they were.
    const Json* original = row(journals, id);
    if (auto refused = reversalRefused(original, date))
        return *refused;
    if (date.empty())
        date = textOf(*original, "entry_date");
    // Swapping debit and credit makes post() undo the first movement: a line of debit 500 and
    // credit 0 comes back as debit 0 and credit 500, and the balance returns by 500. Line
    // descriptions are not carried over, so post() writes them as null.
    Json lines = Json::array();
    for (const Json& line : (*original)["lines"])
        lines.push_back({{"account_id", line["account_id"]},
                         {"debit", line["credit"]},
                         {"credit", line["debit"]}});
    const std::string memo = "Reversal of " + original->value("number", "") + ": " + reason;
    Json& reversal = post(date, memo, lines); // moves the entries: `original` is stale now
    // The two entries are linked both ways. The original is looked up again by id, as its place in
    // the array has changed.
    reversal["reversal_of_id"] = id;
    (*row(journals, id))["reversed_by_id"] = reversal["id"];
    return &reversal;
}

FakeAnswer FakeLedger::reverseEntry(const RecordedRequest& request)
{
    const std::string id = segment(request, 2);
    if (segment(request, 3) != "reverse")
        return FakeAnswer::error(404, "not_found");
    // Checked here so that an unknown, reversed or closed entry is refused before a missing reason
    // is. It also means reverse() below, given the same entry and no date, cannot refuse, which
    // std::get relies on.
    if (auto refused = reversalRefused(row(journals, id), {}))
        return *refused;
    const std::string reason = textOf(BodyFields(request).body(), "reason");
    if (reason.empty())
        return fieldError("reason", "Say why the entry is reversed.");
    return data(201, *std::get<Json*>(reverse(id, reason)));
}

bool FakeLedger::closedOn(const std::string& date) const
{
    // Both ends belong to the period: one closed from 2024-03-01 to 2024-03-31 covers both of
    // those days but not 2024-04-01. A date in no period counts as open.
    return std::any_of(periods.begin(), periods.end(), [&](const Json& period) {
        return period.value("status", "") == "closed" && period.value("starts_on", "") <= date &&
            date <= period.value("ends_on", "");
    });
}

FakeAnswer FakeLedger::periodList(const RecordedRequest&)
{
    return data(200, periods);
}

FakeAnswer FakeLedger::closePeriod(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const std::string from = textOf(body, "starts_on");
    const std::string to = textOf(body, "ends_on");
    if (!isDate(from) || !isDate(to))
        return fieldError("starts_on", "Give the first and the last day.");
    if (from > to)
        return fieldError("ends_on", "The last day comes before the first.");
    // Only a period with exactly these two dates is closed again, with a 200. Any other range
    // becomes a new closed period with a 201, even if it overlaps one already there.
    for (Json& period : periods)
        if (period.value("starts_on", "") == from && period.value("ends_on", "") == to) {
            period["status"] = "closed";
            return data(200, period);
        }
    // The name is the year and month of the first day: "2024-03-01" gives "2024-03".
    periods.push_back({{"id", "period-" + std::to_string(++m_made)},
                       {"name", from.substr(0, 7)},
                       {"starts_on", from},
                       {"ends_on", to},
                       {"status", "closed"}});
    return data(201, periods.back());
}

FakeAnswer FakeLedger::reopenPeriod(const RecordedRequest& request)
{
    Json* period = row(periods, segment(request, 2));
    if (!period || segment(request, 3) != "reopen")
        return FakeAnswer::error(404, "not_found");
    if (textOf(BodyFields(request).body(), "reason").empty())
        return fieldError("reason", "Say why the period is reopened.");
    if ((*period)["status"] != "closed")
        return fieldError("period", "This period is open.");
    (*period)["status"] = "open";
    return data(200, *period);
}

std::int64_t FakeLedger::clearedBalance(const Json& reconciliation)
{
    std::int64_t cleared = 0;
    // "cleared" is null until a line is first marked, so the type is tested before the value is
    // read. Null and false both count as not ticked.
    for (const Json& line : reconciliation["lines"])
        if (line["cleared"].is_boolean() && line["cleared"].get<bool>())
            cleared += amountOf(line, "amount");
    return cleared;
}

Json FakeLedger::detail(const Json& reconciliation)
{
    // The cleared balance is worked out on a copy at each answer and never stored, so it cannot
    // fall out of step with the ticks.
    Json shown = reconciliation;
    shown["cleared_balance"] = clearedBalance(reconciliation);
    return shown;
}

FakeAnswer FakeLedger::reconciliationList(const RecordedRequest&)
{
    Json rows = Json::array();
    for (const Json& reconciliation : reconciliations) {
        Json summary = detail(reconciliation);
        summary.erase("lines");
        rows.push_back(summary);
    }
    return data(200, rows);
}

FakeAnswer FakeLedger::reconciliation(const RecordedRequest& request)
{
    const Json* found = row(reconciliations, segment(request, 2));
    return found ? data(200, detail(*found)) : FakeAnswer::error(404, "not_found");
}

Json& FakeLedger::startReconciliation(const std::string& accountId, const std::string& date,
                                      std::int64_t statementBalance)
{
    Json lines = Json::array();
    // Walking the newest-first journals backwards lists the lines in the order they were posted,
    // oldest first. The statement's own date is included, and an entry with two lines on the
    // account gives two rows.
    for (auto entry = journals.rbegin(); entry != journals.rend(); ++entry)
        for (const Json& line : (*entry)["lines"])
            if (line.value("account_id", "") == accountId && (*entry)["entry_date"] <= date)
                lines.push_back({{"id", "rl-" + std::to_string(++m_made)},
                                 {"entry", (*entry)["number"]},
                                 {"description", (*entry)["memo"]},
                                 {"entry_date", (*entry)["entry_date"]},
                                 {"amount", amountOf(line, "debit") - amountOf(line, "credit")},
                                 {"cleared", nullptr}});
    reconciliations.push_back({{"id", "rec-" + std::to_string(++m_made)},
                               {"account_id", accountId},
                               {"account", accountLabel(accountId)},
                               {"statement_date", date},
                               {"status", "draft"},
                               {"statement_balance", statementBalance},
                               {"lines", lines}});
    return reconciliations.back();
}

FakeAnswer FakeLedger::startReconciliation(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const Json* money = account(textOf(body, "account_id"));
    // The subtype decides, not the type, so an account made through addAccount qualifies only if
    // it was sent with one of these two.
    if (!money || ((*money)["subtype"] != "cash" && (*money)["subtype"] != "bank"))
        return fieldError("account_id", "Choose a cash or bank account.");
    if (!isDate(textOf(body, "statement_date")))
        return fieldError("statement_date", "Give the statement's date.");
    if (!body.contains("statement_balance") || !body["statement_balance"].is_number_integer())
        return fieldError("statement_balance", "Give the statement's closing balance.");
    const Json& started =
        startReconciliation(textOf(body, "account_id"), textOf(body, "statement_date"),
                            body["statement_balance"].get<std::int64_t>());
    // Only the id goes back: the lines are read through the detail route.
    return data(201, {{"id", started["id"]}});
}

FakeAnswer FakeLedger::reconciliationAction(const RecordedRequest& request)
{
    Json* found = row(reconciliations, segment(request, 2));
    const std::string action = segment(request, 3);
    if (!found || (action != "mark" && action != "complete"))
        return FakeAnswer::error(404, "not_found");
    // Stands before both actions, so a completed reconciliation can be neither marked nor
    // completed again.
    if ((*found)["status"] != "draft")
        return fieldError("status", "This reconciliation is completed.");
    if (action == "complete") {
        // Ticked amounts are signed, debit less credit: a 500 receipt and a 200 payment make 300,
        // which must equal the statement balance exactly. With nothing ticked, only a balance of 0
        // completes.
        if (clearedBalance(*found) != amountOf(*found, "statement_balance"))
            return fieldError("statement_balance",
                              "The ticked lines do not add up to the statement.");
        (*found)["status"] = "completed";
        return data(200, detail(*found));
    }
    const Json body = BodyFields(request).body();
    if (!body.contains("cleared") || !body["cleared"].is_boolean() ||
        !body.value("line_ids", Json()).is_array())
        return fieldError("line_ids", "Say which lines are ticked.");
    // Sets all the listed lines to the same value, so false unticks them. Ids that match no line
    // are passed over without an error, and lines not listed keep their state.
    for (const Json& id : body["line_ids"])
        if (Json* line = row((*found)["lines"], id.is_string() ? id.get<std::string>() : ""))
            (*line)["cleared"] = body["cleared"];
    return data(200, detail(*found));
}

FakeAnswer FakeLedger::discardReconciliation(const RecordedRequest& request)
{
    const std::string id = segment(request, 2);
    const Json* found = row(reconciliations, id);
    if (!found)
        return FakeAnswer::error(404, "not_found");
    if ((*found)["status"] != "draft")
        return fieldError("status", "A completed reconciliation stays.");
    // Erasing needs an iterator, hence the second search. It cannot come up empty, because the row
    // was found just above.
    reconciliations.erase(
        std::find_if(reconciliations.begin(), reconciliations.end(),
                     [&](const Json& kept) { return kept.value("id", "") == id; }));
    return FakeAnswer::json(200, Json::object());
}

} // namespace pos::test
