// The customer endpoints of the fake business server over in-memory state.
#include "tests/support/fake_customers.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace pos::test {
namespace {

using core::Decimal;

// Answers the customer, group, invoice, receipt and statement calls of the fake server from JSON
// arrays. What is owed is kept twice, on the customer and on the invoices: creating an invoice
// raises the customer's balance, voiding and receiving money lower it, and a receipt is also
// spread over the open invoices. The statement reads neither balance but rebuilds the debt from
// invoice totals and receipt amounts. The hooks onInvoiced and onReceived run once the arrays are
// changed, while onVoided runs before and can refuse.
std::string textAt(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// One hit among the three fields is enough. An empty search is contained even in the empty text
// that textAt gives for a null field, so it keeps every customer.
bool matches(const Json& customer, const QString& search)
{
    return std::ranges::any_of(std::initializer_list<const char*>{"name", "phone", "email"},
                               [&](const char* key) {
                                   return QString::fromStdString(textAt(customer, key))
                                       .contains(search, Qt::CaseInsensitive);
                               });
}

// A missing, null or non-integer amount counts as 0, so callers can add and subtract without
// testing; 12.5 and "12" count as 0 too.
std::int64_t amountAt(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// The next number of a series such as "INV-1041": one above the highest of `rows`' "number"s
// with that prefix, so numbers follow on from the seeded ones without a gap; `first` for none.
std::string nextNumber(const Json& rows, const std::string& prefix, int first)
{
    // Stays empty until a row with the prefix turns up, which separates starting at `first` from
    // following on. "INV-1007" and "INV-1041" lead to "INV-1042", whatever their order.
    std::optional<int> highest;
    for (const Json& row : rows) {
        const std::string number = textAt(row, "number");
        // Numbers of another series are passed over. A tail that is not a number reads as 0
        // through toInt().
        if (number.starts_with(prefix))
            highest = std::max(highest.value_or(0),
                               QString::fromStdString(number.substr(prefix.size())).toInt());
    }
    return prefix + std::to_string(highest ? *highest + 1 : first);
}

// A whole positive amount in minor units, or none.
std::optional<std::int64_t> positiveAmount(const Json& value)
{
    // The type is tested first, because get() on text or null would throw.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0)
        return std::nullopt;
    return value.get<std::int64_t>();
}

} // namespace

// The date is ISO text (yyyy-MM-dd) and is asked for at each call of today(). That form sorts by
// date as plain text, which the statement relies on.
FakeCustomers::FakeCustomers(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/)
    : today([] { return QDate::currentDate().toString(Qt::ISODate).toStdString(); })
{
    addRoutes(server);
}

// Callers take null to mean an unknown id and refuse the request. The pointer leads into
// `customers`, so no row may be added there while it is in use.
Json* FakeCustomers::customer(const std::string& id)
{
    return rowById(customers, id);
}

// The route keeps a bare pointer to this object, which must therefore outlive the server's last
// call to it.
void FakeCustomers::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                       Handler handler)
{
    server.on(method, path, std::bind_front(handler, this));
}

void FakeCustomers::addRoutes(FakeBusinessServer& server)
{
    on(server, "GET", QStringLiteral("customers"), &FakeCustomers::customerList);
    on(server, "GET", QStringLiteral("customers/*"), &FakeCustomers::customerOne);
    on(server, "POST", QStringLiteral("customers"), &FakeCustomers::createCustomer);
    on(server, "GET", QStringLiteral("customer-groups"), &FakeCustomers::groupList);
    on(server, "POST", QStringLiteral("customer-groups"), &FakeCustomers::createGroup);
    on(server, "DELETE", QStringLiteral("customer-groups/*"), &FakeCustomers::deleteGroup);
    on(server, "GET", QStringLiteral("customer-invoices"), &FakeCustomers::invoiceList);
    on(server, "POST", QStringLiteral("customer-invoices"), &FakeCustomers::createInvoice);
    // The wildcard takes in the id and the action after it; voidInvoice checks for itself that the
    // action is "void".
    on(server, "POST", QStringLiteral("customer-invoices/*"), &FakeCustomers::voidInvoice);
    on(server, "POST", QStringLiteral("customer-receipts"), &FakeCustomers::receive);
    on(server, "GET", QStringLiteral("accounting/reports/customer-statement"),
       &FakeCustomers::statement);
}

FakeAnswer FakeCustomers::page(const Json& rows, const RecordedRequest& request) const
{
    return listPage(rows, request, pageSize);
}

FakeAnswer FakeCustomers::customerList(const RecordedRequest& request)
{
    const QString search = request.queryItem(QStringLiteral("search")).value_or(QString());
    // Without the parameter there is no filter. A customer in no group has a null id, which textAt
    // reads as empty text, so a named group does not match it.
    const auto group = request.queryItem(QStringLiteral("customer_group_id"));
    Json found = Json::array();
    for (const Json& row : customers)
        if (matches(row, search) &&
            (!group || textAt(row, "customer_group_id") == group->toStdString()))
            found.push_back(row);
    return page(found, request);
}

FakeAnswer FakeCustomers::customerOne(const RecordedRequest& request)
{
    const Json* found = customer(pathSegment(request, 1));
    return found ? data(200, *found) : FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeCustomers::createCustomer(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    if (textOf(body, "name").empty())
        return nameRequired();
    // Balance and group are set here and not taken from the request; the balance then changes
    // through invoices, voids and receipts. Without payment terms the customer gets 0 days, so its
    // invoices fall due on their own date.
    Json row = {{"id", "cust-new-" + std::to_string(++m_made)},
                {"name", body["name"]},
                {"phone", body.value("phone", Json())},
                {"email", body.value("email", Json())},
                {"payment_terms_days", body.value("payment_terms_days", 0)},
                {"customer_group_id", nullptr},
                {"balance", 0}};
    customers.push_back(row);
    return data(201, row);
}

FakeAnswer FakeCustomers::groupList(const RecordedRequest& request)
{
    Json listed = Json::array();
    // Taken by value, so the count goes into the answer and not into the stored group, where it
    // would go stale as customers change.
    for (Json group : groups) {
        const std::string id = textAt(group, "id");
        group["customers"] = std::ranges::count_if(
            customers, [&](const Json& row) { return textAt(row, "customer_group_id") == id; });
        listed.push_back(group);
    }
    return page(listed, request);
}

FakeAnswer FakeCustomers::createGroup(const RecordedRequest& request)
{
    const std::string name = textOf(BodyFields(request).body(), "name");
    if (name.empty())
        return nameRequired();
    const Json row = {{"id", "group-new-" + std::to_string(++m_made)}, {"name", name}};
    groups.push_back(row);
    return data(201, row);
}

FakeAnswer FakeCustomers::deleteGroup(const RecordedRequest& request)
{
    const std::string id = pathSegment(request, 1);
    // erase does not tell whether a row matched, so the size is compared afterwards. An unknown id
    // answers 404 before the customers are touched.
    const auto before = groups.size();
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const Json& group) { return textAt(group, "id") == id; }),
                 groups.end());
    if (groups.size() == before)
        return FakeAnswer::error(404, "not_found");
    // The group's customers stay and lose their group, so none is left pointing to one that is
    // gone.
    for (Json& row : customers)
        if (textAt(row, "customer_group_id") == id)
            row["customer_group_id"] = nullptr;
    return FakeAnswer::empty(204);
}

// Voided invoices are listed as well, told apart by their "voided_at".
FakeAnswer FakeCustomers::invoiceList(const RecordedRequest& request)
{
    const auto customerId = request.queryItem(QStringLiteral("customer_id"));
    Json found = Json::array();
    for (const Json& invoice : invoices)
        if (!customerId || textAt(invoice, "customer_id") == customerId->toStdString())
            found.push_back(invoice);
    return page(found, request);
}

// Checks the customer and the lines before it stores anything, so a refused request changes
// neither the invoices nor the balance.
FakeAnswer FakeCustomers::createInvoice(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    Json* owner = customer(textOf(body, "customer_id"));
    if (!owner)
        return fieldError("customer_id", "The selected customer is invalid.");
    // Missing lines come back as null and fail the array test below. The const reference keeps the
    // returned value alive.
    const Json& lines = body.value("lines", Json());
    if (!lines.is_array() || lines.empty())
        return fieldError("lines", "An invoice needs a line.");
    std::int64_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string prefix = "lines." + std::to_string(i) + ".";
        const auto quantity = Decimal::tryParse(textOf(lines[i], "quantity"));
        if (!quantity || quantity->compareTo(Decimal::zero) <= 0)
            return fieldError(prefix + "quantity", "The quantity must be above zero.");
        const auto price = positiveAmount(lines[i].value("unit_price", Json()));
        if (!price)
            return fieldError(prefix + "unit_price", "The price must be above zero.");
        // Scale 0 brings each line to whole minor units before it joins the total: "1.5" at 250
        // adds 375.
        total += quantity->multiply(Decimal::fromInt(*price), 0).toInt();
    }
    const std::string date =
        textOf(body, "invoice_date").empty() ? today() : textOf(body, "invoice_date");
    const auto terms = static_cast<qint64>(amountAt(*owner, "payment_terms_days"));
    // addDays carries over month ends: 30 days from 2026-01-31 gives 2026-03-02. A date that is
    // not ISO text gives an empty due date.
    const std::string due = QDate::fromString(QString::fromStdString(date), Qt::ISODate)
                                .addDays(terms)
                                .toString(Qt::ISODate)
                                .toStdString();
    // Until it is voided, "paid" and "balance" add up to "total": they start at 0 and the total,
    // and receive moves amounts from one to the other.
    Json invoice = {{"id", "inv-new-" + std::to_string(++m_made)},
                    {"customer_id", (*owner)["id"]},
                    {"number", nextNumber(invoices, "INV-", 1001)},
                    {"invoice_date", date},
                    {"due_date", due},
                    {"total", total},
                    {"paid", 0},
                    {"balance", total},
                    {"voided_at", nullptr},
                    {"lines", lines}};
    invoices.push_back(invoice);
    (*owner)["balance"] = amountAt(*owner, "balance") + total;
    // Runs when the invoice and the customer's balance are both in place. The hook gets the local
    // copy, not the stored row.
    if (onInvoiced)
        onInvoiced(invoice);
    return data(201, invoice);
}

FakeAnswer FakeCustomers::voidInvoice(const RecordedRequest& request)
{
    Json* invoice = rowById(invoices, pathSegment(request, 1));
    // An unknown invoice and an unknown action get the same answer.
    if (!invoice || pathSegment(request, 2) != "void")
        return FakeAnswer::error(404, "not_found");
    if (textOf(BodyFields(request).body(), "reason").empty())
        return fieldError("reason", "A reason is required.");
    // A part payment is enough to refuse, as is an earlier void, so the customer's balance is not
    // lowered twice for one invoice.
    if (!(*invoice)["voided_at"].is_null() || amountAt(*invoice, "paid") != 0)
        return fieldError("invoice", "Only an unpaid invoice can be voided.");
    // Asked before anything changes: an answer from the hook becomes the answer of the call and
    // the invoice stays as it was.
    if (onVoided)
        if (auto refused = onVoided(*invoice))
            return *refused;
    (*invoice)["voided_at"] = today() + "T12:00:00Z";
    // Must come before the invoice's balance is set to 0 below, or nothing would be taken off.
    // Voiding an invoice of 500 brings a customer's balance of 800 down to 300.
    if (Json* owner = customer(textAt(*invoice, "customer_id")))
        (*owner)["balance"] = amountAt(*owner, "balance") - amountAt(*invoice, "balance");
    (*invoice)["balance"] = 0;
    return data(200, *invoice);
}

// Takes the whole amount off the customer's balance, then pays the customer's open invoices in the
// order they are stored, which need not be the order of their dates.
FakeAnswer FakeCustomers::receive(const RecordedRequest& request)
{
    Json body = BodyFields(request).body();
    Json* owner = customer(textOf(body, "customer_id"));
    if (!owner)
        return fieldError("customer_id", "The selected customer is invalid.");
    const auto amount = positiveAmount(body.value("amount", Json()));
    if (!amount)
        return fieldError("amount", "The amount must be above zero.");
    if (textOf(body, "account_id").empty())
        return fieldError("account_id", "Choose the account the money was paid into.");
    (*owner)["balance"] = amountAt(*owner, "balance") - *amount;
    // What is still to be spread. 700 against balances of 500 and 300 settles the first, puts 200
    // on the second, which keeps 100, and ends at 0. Money beyond the open invoices shows in the
    // customer's balance alone, which may go below zero.
    std::int64_t left = *amount;
    for (Json& invoice : invoices) {
        if (left == 0 || textAt(invoice, "customer_id") != textAt(*owner, "id") ||
            !invoice["voided_at"].is_null())
            continue;
        // The smaller of the two keeps an invoice from being paid beyond its balance; a settled
        // one has 0 left and takes nothing.
        const std::int64_t paid = std::min(left, amountAt(invoice, "balance"));
        invoice["paid"] = amountAt(invoice, "paid") + paid;
        invoice["balance"] = amountAt(invoice, "balance") - paid;
        left -= paid;
    }
    // The receipt is the request's body with these three fields set, replacing any the request
    // sent. statement later reads its customer, date, number and amount.
    body["date"] = today();
    body["id"] = "rcpt-" + std::to_string(++m_made);
    // Worked out before the receipt is added, from those already there; the first is RCT-1001.
    body["number"] = nextNumber(receipts, "RCT-", 1001);
    receipts.push_back(body);
    if (onReceived)
        onReceived(body);
    return data(201, body);
}

FakeAnswer FakeCustomers::statement(const RecordedRequest& request)
{
    const std::string id =
        request.queryItem(QStringLiteral("customer_id")).value_or(QString()).toStdString();
    const Json* owner = customer(id);
    if (!owner)
        return fieldError("customer_id", "The selected customer is invalid.");
    const std::string from =
        request.queryItem(QStringLiteral("from")).value_or(QString()).toStdString();
    const std::string to =
        request.queryItem(QStringLiteral("to")).value_or(QString()).toStdString();
    // ISO dates compare correctly as text. They are cut to ten characters because
    // "2026-03-31T12:00:00Z" sorts after "2026-03-31", which would drop an entry from the period's
    // last day.
    const auto within = [&](const std::string& date) {
        return date.substr(0, 10) >= from && date.substr(0, 10) <= to;
    };
    // Invoices and receipts by date, the invoices of a day before its receipts, the balance
    // running down the lines from what those before the period left.
    struct Line {
        std::string date;
        std::string reference;
        std::int64_t debit = 0;
        std::int64_t credit = 0;
    };
    std::vector<Line> lines;
    std::int64_t opening = 0;
    // An entry dated before the period goes into the opening balance, one within it becomes a
    // line, and a later one is dropped. An earlier invoice of 1000 and receipt of 400 open the
    // period at 600.
    const auto add = [&](const std::string& date, Line line) {
        if (date.substr(0, 10) < from)
            opening += line.debit - line.credit;
        else if (within(date))
            lines.push_back(std::move(line));
    };
    // The invoice's total is the debit, not its open balance, because payments come in as the
    // receipts below and would otherwise count twice. Voided invoices are left out altogether.
    for (const Json& invoice : invoices)
        if (textAt(invoice, "customer_id") == id && invoice["voided_at"].is_null())
            add(textAt(invoice, "invoice_date"),
                {textAt(invoice, "invoice_date"), textAt(invoice, "number"),
                 amountAt(invoice, "total"), 0});
    for (const Json& receipt : receipts)
        if (textAt(receipt, "customer_id") == id)
            add(textAt(receipt, "date"),
                {textAt(receipt, "date"), textAt(receipt, "number"), 0,
                 amountAt(receipt, "amount")});
    // Invoices were added first and the sort is stable, which is what puts them before the
    // receipts of the same date.
    std::ranges::stable_sort(lines, {}, &Line::date);
    // What was owed when the period began stands first, on its first day, as the balance the
    // lines run from.
    Json rows = Json::array();
    // An opening balance of zero gets no row, and the statement begins with its first line.
    if (opening != 0)
        rows.push_back({{"cells",
                         {{"date", from},
                          {"reference", nullptr},
                          {"debit", nullptr},
                          {"credit", nullptr},
                          {"balance", opening}}}});
    std::int64_t running = opening;
    for (const Line& line : lines) {
        // Added before the row is written, so each row shows the balance after its own entry: from
        // 600, an invoice of 250 shows 850 and a receipt of 100 then 750. The side that is zero is
        // sent as null.
        running += line.debit - line.credit;
        rows.push_back({{"cells",
                         {{"date", line.date},
                          {"reference", line.reference},
                          {"debit", line.debit ? Json(line.debit) : Json()},
                          {"credit", line.credit ? Json(line.credit) : Json()},
                          {"balance", running}}}});
    }
    // `running` is now the closing balance: that of the last line, or the opening balance when the
    // period has no lines.
    const Json report = {
        {"key", "customer-statement"},
        {"title", "Customer statement"},
        {"subtitle", textAt(*owner, "name") + " · " + from + " – " + to},
        {"summary",
         {{{"key", "balance"}, {"label", "Balance"}, {"value", running}, {"type", "money"}}}},
        {"columns",
         {{{"key", "date"}, {"label", "Date"}, {"type", "date"}},
          {{"key", "reference"}, {"label", "Reference"}, {"type", "text"}},
          {{"key", "debit"}, {"label", "Debit"}, {"type", "money"}},
          {{"key", "credit"}, {"label", "Credit"}, {"type", "money"}},
          {{"key", "balance"}, {"label", "Balance"}, {"type", "money"}}}},
        {"rows", rows}};
    return data(200, report);
}

} // namespace pos::test
