// The purchasing endpoints over in-memory state.
#include "tests/support/fake_purchasing.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/stock_cost.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

using core::Decimal;

// Which statuses each step moves an order from, and to.
const std::map<std::string, std::pair<std::set<std::string>, std::string>> orderSteps{
    {"order", {{"draft"}, "ordered"}},
    {"close", {{"partially_received"}, "closed"}},
    {"cancel", {{"draft", "ordered"}, "cancelled"}},
};

// The only keys a request may write to a supplier: addSupplier() stores each of them, null when
// not sent, and a PATCH ignores any other key, "id" included.
const std::set<std::string> supplierFields{
    "name", "contact_name", "phone", "email", "address", "tax_number", "payment_terms_days"};

// Cuts off further decimals and does not round: 1.2349 becomes 1.234.
std::string quantityText(const Decimal& value)
{
    return value.truncate(3).toString();
}

// A positive quantity of at most three decimals as the server takes it; none otherwise.
std::optional<Decimal> quantityOf(const Json& item)
{
    // The quantity has to be JSON text: "2" is taken, the number 2 is not.
    if (!item.is_object() || !item.contains("quantity") || !item["quantity"].is_string())
        return std::nullopt;
    const auto quantity = Decimal::tryParse(item["quantity"].get<std::string>());
    // Comparing with the truncated value finds a fourth decimal: "1.2345" becomes 1.234, which
    // differs, so it is refused, while "1.234" stays equal and passes.
    if (!quantity || quantity->isNegative() || quantity->isZero() ||
        quantity->truncate(3).compareTo(*quantity) != 0)
        return std::nullopt;
    return quantity;
}

// The cost of `quantity` at `unitCost` minor units each, to the nearest minor unit.
std::int64_t costOf(const Decimal& quantity, std::int64_t unitCost)
{
    // For example, 2.345 units at 333 come to 780.885 and are rounded to 781.
    return quantity.multiply(Decimal::fromInt(unitCost), 3).roundToInt();
}

// Year first with fixed widths, so comparing two of these texts compares the days; addEntry()
// relies on it.
std::string isoDay(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

} // namespace

// The handler already on POST goods-receipts is picked up in the initialiser list, before the body
// puts receive() on the same path. Taken any later it would be receive() itself, and a delivery
// without an order would call itself without end. The catalogue therefore has to have installed
// its routes first.
FakePurchasing::FakePurchasing(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                               FakeCatalogue& catalogue)
    : m_catalogue(catalogue),
      m_otherReceipts(server.route("POST", QStringLiteral("goods-receipts")))
{
    on(server, "POST", QStringLiteral("suppliers"), &FakePurchasing::addSupplier);
    // One handler serves all three methods and branches on the request's method; order() does the
    // same for GET and POST below.
    for (const char* method : {"GET", "PATCH", "DELETE"})
        on(server, method, QStringLiteral("suppliers/*"), &FakePurchasing::supplier);
    on(server, "GET", QStringLiteral("purchase-orders"), &FakePurchasing::orderList);
    on(server, "GET", QStringLiteral("purchase-orders/*"), &FakePurchasing::order);
    on(server, "POST", QStringLiteral("purchase-orders"), &FakePurchasing::createOrder);
    on(server, "POST", QStringLiteral("purchase-orders/*"), &FakePurchasing::order);
    on(server, "POST", QStringLiteral("goods-receipts"), &FakePurchasing::receive);
    on(server, "POST", QStringLiteral("supplier-payments"), &FakePurchasing::pay);
    on(server, "POST", QStringLiteral("supplier-returns"), &FakePurchasing::giveBack);
    server.on("GET", QStringLiteral("payables/ageing"),
              [this](const RecordedRequest&) { return ageing(); });
}

void FakePurchasing::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                        Handler handler)
{
    // The route keeps a bare `this`, so this object must outlive the server's use of it.
    server.on(method, path, std::bind_front(handler, this));
}

// Suppliers, orders, lines, receipts and ledger entries share the counter, so an id is unique but
// not consecutive within its kind. With m_made at 4 the next number is 1005.
std::string FakePurchasing::nextId(const char* prefix)
{
    return prefix + std::to_string(1000 + ++m_made);
}

Json* FakePurchasing::supplierById(const std::string& id)
{
    return rowById(m_catalogue.suppliers, id);
}

// A debit raises what the business owes the supplier and a credit lowers it. Entries stay sorted
// by day whatever order they are added in, because statement() builds its running balance by
// walking the ledger from the front.
void FakePurchasing::addEntry(const std::string& supplierId, const std::string& type,
                              std::int64_t debit, std::int64_t credit, const QDate& date,
                              const std::string& number)
{
    static const std::map<std::string, const char*> prefixes{
        {"bill", "GR-"}, {"payment", "PAY-"}, {"return", "SR-"}};
    Json& ledger = ledgers[supplierId];
    // A supplier's first entry finds a null value here, and a null Json cannot be inserted into.
    if (ledger.is_null())
        ledger = Json::array();
    const std::string day = isoDay(date);
    const auto later = std::find_if(ledger.begin(), ledger.end(), [&day](const Json& entry) {
        // Strictly later, so entries of one day keep the order they were added in: with entries on
        // days 1, 5, 5 and 9, a new one for day 5 goes just before day 9.
        return entry["date"].get<std::string>() > day;
    });
    // A number is made only when none was given, so a given one does not use up the counter. A
    // type without a prefix of its own gets "E-".
    ledger.insert(
        later,
        Json{{"number",
              number.empty() ? nextId(prefixes.contains(type) ? prefixes.at(type) : "E-") : number},
             {"date", day},
             {"type", type},
             {"debit", debit},
             {"credit", credit}});
}

// A bill of 5000, a payment of 2000 and a return of 500 leave 2500. The result is negative when
// more was credited than billed, and 0 for a supplier without a ledger; find() avoids creating
// one.
std::int64_t FakePurchasing::balanceOf(const std::string& supplierId) const
{
    std::int64_t balance = 0;
    if (const auto found = ledgers.find(supplierId); found != ledgers.end())
        for (const Json& entry : found->second)
            balance += entry["debit"].get<std::int64_t>() - entry["credit"].get<std::int64_t>();
    return balance;
}

FakeAnswer FakePurchasing::addSupplier(const RecordedRequest& request)
{
    const BodyFields fields(request);
    const Json body = fields.body();
    if (fields.optionalText("name").value_or("").empty())
        return fieldError("name", "The name is required.");
    Json row = {{"id", nextId("sup-")}};
    // Every field is written, null when it was not sent, so the rows made here all have the same
    // keys.
    for (const std::string& key : supplierFields)
        row[key] = body.value(key, Json());
    m_catalogue.suppliers.push_back(row);
    return data(201, row);
}

FakeAnswer FakePurchasing::supplier(const RecordedRequest& request)
{
    const std::string id = pathSegment(request, 1);
    const auto found = std::find_if(m_catalogue.suppliers.begin(), m_catalogue.suppliers.end(),
                                    [&id](const Json& row) { return row.value("id", "") == id; });
    if (found == m_catalogue.suppliers.end())
        return FakeAnswer::error(404, "not_found");
    // The only thing to read here is suppliers/{id}/statement; a GET for the bare supplier, or for
    // a longer path, is a 404.
    if (request.method == "GET")
        return pathSegment(request, 2) == "statement" && segmentsOf(request).size() == 3
            ? statement(id)
            : FakeAnswer::error(404, "not_found");
    if (request.method == "DELETE") {
        // Copied before the erase, which makes `found` invalid. The ledger stays, but ageing() no
        // longer counts the supplier since it goes through the catalogue's list.
        archived.push_back(*found);
        m_catalogue.suppliers.erase(found);
        return FakeAnswer::empty(204);
    }
    Json body = BodyFields(request).body();
    // A name may be left out of a change but not blanked: null, a number and "" are all refused.
    if (body.contains("name") && (!body["name"].is_string() || body["name"] == ""))
        return fieldError("name", "The name is required.");
    for (const auto& [key, value] : body.items())
        if (supplierFields.contains(key))
            (*found)[key] = value;
    return data(200, *found);
}

// The supplier must exist, as the caller has checked, because the result of supplierById() is
// dereferenced without a test.
FakeAnswer FakePurchasing::statement(const std::string& supplierId)
{
    Json entries = Json::array();
    std::int64_t balance = 0;
    // Each entry is a copy, so the running "balance" is added to the answer and not to the ledger.
    // A bill of 5000 followed by a payment of 2000 shows 5000 and then 3000, which is also the
    // closing balance.
    for (Json entry : ledgers[supplierId].is_array() ? ledgers[supplierId] : Json::array()) {
        balance += entry["debit"].get<std::int64_t>() - entry["credit"].get<std::int64_t>();
        entry["balance"] = balance;
        entries.push_back(entry);
    }
    return data(200,
                {{"supplier", *supplierById(supplierId)},
                 {"closing_balance", balance},
                 {"entries", entries}});
}

FakeAnswer FakePurchasing::orderList(const RecordedRequest& request)
{
    Json rows = Json::array();
    // The list carries only these four facts; the lines come with the answer for a single order.
    for (const Json& order : orders)
        rows.push_back({{"id", order["id"]},
                        {"number", order["number"]},
                        {"supplier_name", order["supplier_name"]},
                        {"status", order["status"]}});
    return listPage(rows, request, 25);
}

// Checks nothing itself: an unknown supplier gives a null name. The returned reference points into
// `orders` and may not be used after another order is added.
Json& FakePurchasing::addOrder(const std::string& supplierId, const std::string& locationId,
                               const Json& lines)
{
    const Json* supplier = supplierById(supplierId);
    Json items = Json::array();
    for (const Json& line : lines) {
        const std::string variantId = line.value("variant_id", "");
        // The variant's id stands in as the label when no product holds it.
        std::string label = variantId;
        for (const Json& product : m_catalogue.products)
            for (const Json& variant : product["variants"])
                if (variant.value("id", "") == variantId)
                    label = variantLabel(product, variant);
        const std::string quantity = quantityText(Decimal::parse(line.value("quantity", "0")));
        // The whole quantity starts as outstanding and none as received; receive() later moves
        // amounts from one to the other.
        items.push_back({{"id", nextId("poi-")},
                         {"variant_id", variantId},
                         {"pack_size_id", nullptr},
                         {"label", label},
                         {"base_quantity", quantity},
                         {"received_base_quantity", "0.000"},
                         {"outstanding_base_quantity", quantity},
                         {"unit_cost", line.value("unit_cost", 0)}});
    }
    // The order's number comes from the count of orders, not from nextId(), so the first is
    // PO-1001 whatever its id is.
    orders.push_back({{"id", nextId("po-")},
                      {"number", "PO-" + std::to_string(orders.size() + 1001)},
                      {"status", "draft"},
                      {"supplier_id", supplierId},
                      {"supplier_name", supplier ? (*supplier)["name"] : Json(nullptr)},
                      {"location_id", locationId},
                      {"items", items}});
    return orders.back();
}

FakeAnswer FakePurchasing::createOrder(const RecordedRequest& request)
{
    Json body = BodyFields(request).body();
    if (!supplierById(textOf(body, "supplier_id")))
        return fieldError("supplier_id", "Choose a supplier.");
    if (!rowById(m_catalogue.locations, textOf(body, "location_id")))
        return fieldError("location_id", "Choose where the goods go.");
    // `body` is not const, so a missing "items" is added as null and then refused by the array
    // check.
    if (!body["items"].is_array() || body["items"].empty())
        return fieldError("items", "Add at least one product.");
    // quantityOf() comes first because it also refuses a line that is not an object, which
    // "unit_cost" could not be read from. The error names the line counted from 0: a fault in the
    // second one, in cost or quantity, is reported as items.1.quantity.
    for (std::size_t i = 0; i < body["items"].size(); ++i)
        if (!quantityOf(body["items"][i]) || !body["items"][i].is_object() ||
            !body["items"][i]["unit_cost"].is_number_integer())
            return fieldError("items." + std::to_string(i) + ".quantity",
                              "The quantity or the cost is not valid.");
    return data(201,
                addOrder(textOf(body, "supplier_id"), textOf(body, "location_id"), body["items"]));
}

FakeAnswer FakePurchasing::order(const RecordedRequest& request)
{
    Json* found = rowById(orders, pathSegment(request, 1));
    if (!found)
        return FakeAnswer::error(404, "not_found");
    if (request.method == "GET")
        return data(200, *found);
    // The third segment names the step. Cancelling a "partially_received" order is refused, while
    // closing it works. No step starts from "received", "closed" or "cancelled", so those are
    // final.
    const auto step = orderSteps.find(pathSegment(request, 2));
    if (step == orderSteps.end())
        return FakeAnswer::error(404, "not_found");
    if (!step->second.first.contains((*found)["status"].get<std::string>()))
        return fieldError("status", "The order cannot take this step now.");
    (*found)["status"] = step->second.second;
    return data(200, *found);
}

FakeAnswer FakePurchasing::receive(const RecordedRequest& request)
{
    Json body = BodyFields(request).body();
    if (!body.contains("purchase_order_id"))
        return receiveWithoutOrder(request);
    Json* found = rowById(orders, textOf(body, "purchase_order_id"));
    if (!found)
        return fieldError("purchase_order_id", "The order is unknown.");
    Json& order = *found;
    const std::string status = order["status"].get<std::string>();
    // A draft has not been ordered yet, and a received, closed or cancelled order is finished, so
    // none of them takes goods.
    if (status != "ordered" && status != "partially_received")
        return fieldError("purchase_order_id", "The order takes no deliveries.");
    Json items = body.value("items", Json::array());
    // Lines are first checked and collected, and written only when all have passed, so a bad third
    // line does not leave the first two booked. The pointers stay valid because the order's item
    // list is not resized in between.
    std::vector<std::pair<Json*, Decimal>> arrived;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto quantity = quantityOf(items[i]);
        Json* line = rowById(order["items"], textOf(items[i], "purchase_order_item_id"));
        // The order of the tests matters: the outstanding amount is read only once the quantity
        // and the line are known to exist. Exactly the outstanding amount is accepted, anything
        // above it is refused.
        if (!quantity || !line ||
            quantity->compareTo(
                Decimal::parse((*line)["outstanding_base_quantity"].get<std::string>())) > 0)
            return fieldError("items." + std::to_string(i) + ".quantity",
                              "The quantity is not valid.");
        arrived.emplace_back(line, *quantity);
    }
    std::int64_t billed = 0;
    for (auto& [line, quantity] : arrived) {
        // With 10 ordered and none in yet, a delivery of 4 leaves 4 received and 6 outstanding.
        const Decimal received =
            Decimal::parse((*line)["received_base_quantity"].get<std::string>()).add(quantity, 3);
        const Decimal outstanding =
            Decimal::parse((*line)["outstanding_base_quantity"].get<std::string>())
                .subtractAtScale3(quantity);
        (*line)["received_base_quantity"] = quantityText(received);
        (*line)["outstanding_base_quantity"] = quantityText(outstanding);
        // Billed at the order's cost, not at one sent with the delivery, and rounded line by line:
        // two lines of 33.3 bill 33 each, 66 in all.
        billed += costOf(quantity, (*line)["unit_cost"].get<std::int64_t>());
        // A line whose variant is not in the catalogue is still billed but adds no stock.
        if (Json* variant = m_catalogue.variantById(textOf(*line, "variant_id")))
            m_catalogue.addStock(*variant, textOf(order, "location_id"), quantityText(quantity),
                                 {"purchase_receive", order["number"]});
    }
    // Looks at every line of the order, not only those in this delivery, since earlier deliveries
    // may have filled the others.
    const bool allIn =
        std::all_of(order["items"].begin(), order["items"].end(), [](const Json& line) {
            return Decimal::parse(line["outstanding_base_quantity"].get<std::string>()).isZero();
        });
    // A complete order is "received" even when the request asks to close it short. "close_short"
    // ends an incomplete one, also with no items sent. Without it, an empty delivery leaves the
    // status alone.
    if (allIn)
        order["status"] = "received";
    else if (body.value("close_short", false))
        order["status"] = "closed";
    else if (!arrived.empty())
        order["status"] = "partially_received";
    // A delivery that costs nothing leaves no entry in the ledger.
    if (billed > 0)
        addEntry(order["supplier_id"].get<std::string>(), "bill", billed, 0, today);
    m_catalogue.goodsReceipts.push_back(body);
    return data(201, {{"number", nextId("GR-")}});
}

// A delivery without an order is billed at what its units cost the business, when it names a
// supplier the business knows.
FakeAnswer FakePurchasing::receiveWithoutOrder(const RecordedRequest& request)
{
    // The default is a 64-bit zero because value() returns the type of its default; a plain 0
    // would read the total as an int.
    const auto valueNow = [this] {
        return stockValueOf(m_catalogue, std::nullopt).value("total", std::int64_t{0});
    };
    // Has to be read before the other handler books the goods, as the bill is the rise in stock
    // value: 12000 before and 15500 after bill 3500.
    const std::int64_t before = valueNow();
    FakeAnswer answer = m_otherReceipts(request);
    const std::int64_t billed = valueNow() - before;
    const std::string supplier = textOf(request.jsonBody(), "supplier_id");
    // Only a 2xx answer counts (201 / 100 is 2, 422 / 100 is 4). The handler's answer is passed on
    // unchanged whether or not a bill is written.
    if (answer.status() / 100 == 2 && billed > 0 && supplierById(supplier))
        addEntry(supplier, "bill", billed, 0, today);
    return answer;
}

FakeAnswer FakePurchasing::pay(const RecordedRequest& request)
{
    const BodyFields fields(request);
    const Json body = fields.body();
    if (!supplierById(fields.text("supplier_id")))
        return fieldError("supplier_id", "The supplier is unknown.");
    if (fields.integer("amount") <= 0)
        return fieldError("amount", "The amount must be above zero.");
    static const std::set<std::string> methods{"bank", "cash", "card", "mobile_money"};
    if (!methods.contains(textOf(body, "method")))
        return fieldError("method", "The method is unknown.");
    payments.push_back(body);
    // A credit, so it lowers the balance. The amount is not held to what is owed; paying more
    // takes the balance below zero.
    addEntry(textOf(body, "supplier_id"), "payment", 0, body["amount"].get<std::int64_t>(), today);
    return data(201, {{"id", nextId("pay-")}});
}

FakeAnswer FakePurchasing::giveBack(const RecordedRequest& request)
{
    Json body = BodyFields(request).body();
    if (!supplierById(textOf(body, "supplier_id")))
        return fieldError("supplier_id", "Choose a supplier.");
    if (!rowById(m_catalogue.locations, textOf(body, "location_id")))
        return fieldError("location_id", "Choose where the goods leave from.");
    Json items = body.value("items", Json::array());
    if (items.empty())
        return fieldError("items", "Add at least one product.");
    std::int64_t credited = 0;
    // Adds up the credit while checking, and moves no stock until every line has passed. The cost
    // is the one sent with the return.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto quantity = quantityOf(items[i]);
        if (!quantity || !items[i].is_object() || !items[i]["unit_cost"].is_number_integer())
            return fieldError("items." + std::to_string(i) + ".quantity",
                              "The quantity or the cost is not valid.");
        credited += costOf(*quantity, items[i]["unit_cost"].get<std::int64_t>());
    }
    // quantityOf() can be dereferenced here because the loop above has refused any line without a
    // valid quantity. Stock is booked as a signed change, so 2.5 units going back are added as
    // -2.5.
    for (const Json& item : items)
        if (Json* variant = m_catalogue.variantById(textOf(item, "variant_id")))
            m_catalogue.addStock(*variant, textOf(body, "location_id"),
                                 quantityText(quantityOf(item)->multiply(Decimal::fromInt(-1), 3)),
                                 {"purchase_return", body.value("reason", Json())});
    returns.push_back(body);
    addEntry(textOf(body, "supplier_id"), "return", 0, credited, today);
    return data(201, {{"id", nextId("ret-")}});
}

FakeAnswer FakePurchasing::ageing() const
{
    Json suppliers = Json::array();
    std::int64_t total = 0;
    std::int64_t notDue = 0;
    for (const Json& supplier : m_catalogue.suppliers) {
        const std::string id = supplier.value("id", "");
        const std::int64_t owed = balanceOf(id);
        // A settled supplier is left out. One with a negative balance stays in and lowers the
        // total.
        if (owed == 0)
            continue;
        const Json terms = supplier.value("payment_terms_days", Json());
        // The newest day on which a bill is already due, with 30 days where the supplier has no
        // terms. At 30 days, a bill from 29 days ago is not due yet and one from 30 days ago is.
        const QDate due = today.addDays(-(terms.is_number_integer() ? terms.get<int>() : 30));
        std::int64_t recent = 0;
        if (const auto found = ledgers.find(id); found != ledgers.end())
            for (const Json& entry : found->second)
                if (entry["type"] == "bill" &&
                    QDate::fromString(QString::fromStdString(entry["date"].get<std::string>()),
                                      Qt::ISODate) > due)
                    recent += entry["debit"].get<std::int64_t>();
        // Payments count against the oldest bills first. With 8000 in old bills and 5000 in recent
        // ones, paying 2000 leaves 11000 owed, 5000 of it not due; paying 10000 leaves 3000, all
        // of it not due. The inner max keeps the upper bound from falling below 0, which
        // std::clamp does not allow, when the supplier was overpaid.
        const std::int64_t owedNotDue =
            std::clamp<std::int64_t>(recent, 0, std::max<std::int64_t>(owed, 0));
        suppliers.push_back({{"supplier_id", id},
                             {"name", supplier.value("name", Json())},
                             {"total", owed},
                             {"not_due", owedNotDue}});
        total += owed;
        notDue += owedNotDue;
    }
    return data(200,
                {{"totals", {{"total", total}, {"not_due", notDue}}}, {"suppliers", suppliers}});
}

} // namespace pos::test
