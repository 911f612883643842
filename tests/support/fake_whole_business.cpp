// How the fake business takes in what its tills send, and what its tills read of it.
#include "tests/support/fake_whole_business.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/fake_rights.h"
#include "tests/support/server_rows.h"
#include "tests/support/stock_cost.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

namespace pos::test {
namespace {

using core::Decimal;

// A missing or unreadable time becomes 0, the start of 1970 in UTC, so the record is still booked,
// only under that date.
std::int64_t msOf(const Json& record, const char* key)
{
    const QDateTime time =
        QDateTime::fromString(QString::fromStdString(textOf(record, key)), Qt::ISODateWithMs);
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// Amounts are whole numbers. A key that is absent, or holds text, null or a fraction, counts as 0
// instead of throwing, so callers can add the result up unchecked.
std::int64_t amountOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// Turns a count of units into the decrease that addStock and the batch count expect, still as
// decimal text with at most three places.
std::string negated(const std::string& units)
{
    return Decimal::parse(units).multiply(Decimal::fromInt(-1), 3).truncate(3).toString();
}

std::string isoDate(std::int64_t ms)
{
    return utcDateOf(ms).toString(Qt::ISODate).toStdString();
}

// Whether the member may work at `locationId`: a member the team names no stores for works at
// every one.
bool worksAt(const Json& member, const std::string& locationId)
{
    const auto stores = member.find("location_ids");
    // Only a missing or non-array list opens every store. An empty array is a list that names
    // none, so the search below finds nothing and the member works nowhere.
    if (stores == member.end() || !stores->is_array())
        return true;
    return std::ranges::find(*stores, Json(locationId)) != stores->end();
}

} // namespace

// Any role but cashier gets the full set, even one that does not sell. Callers must rule such
// roles out first, as refreshStaff does through tillRefusal.
Json tillPermissionsOf(const std::string& role)
{
    if (role == "cashier")
        return Json::array({"returns.process", "quotations.manage"});
    return Json::array({"discounts.override", "sales.void", "returns.process", "returns.approve",
                        "quotations.manage", "shifts.manage"});
}

bool roleSells(const std::string& role)
{
    return role == "owner" || role == "manager" || role == "cashier";
}

// The first reason that applies wins. Standing is checked before role and store, so a suspended
// member is reported as suspended whatever else would bar them; pinSession compares with exactly
// that code.
std::optional<std::string> tillRefusal(const Json& member, const std::string& locationId)
{
    if (textOf(member, "status") != "active")
        return "account_suspended";
    if (!roleSells(textOf(member, "role")))
        return "role_not_allowed";
    if (!worksAt(member, locationId))
        return "store_not_allowed";
    return std::nullopt;
}

// The reference can bind to the owned server here because m_ownServer is declared before it and is
// therefore built first.
FakeWholeBusiness::FakeWholeBusiness()
    : m_ownServer(std::make_unique<FakeBusinessServer>()), server(*m_ownServer)
{
    takeInTills();
}

// Here m_ownServer stays null and the caller keeps ownership. The server must outlive this object,
// whose destructor still calls it.
FakeWholeBusiness::FakeWholeBusiness(FakeBusinessServer& server) : server(server)
{
    takeInTills();
}

// The area fakes are members, so they are already built, with their routes installed, when the
// constructor body calls this. The wrapping below relies on that, as it fetches existing handlers
// and puts new ones in their place.
void FakeWholeBusiness::takeInTills()
{
    // The hold must come first: it writes the push result that takeRecord then reads to decide
    // whether the record counts. The test's own hook runs last, so it sees the business after the
    // change.
    server.onPushedRecord = [this](const Json& record) {
        holdSuspendedSellers(record);
        takeRecord(record);
        if (onPushedRecord)
            onPushedRecord(record);
    };
    // What the till pulls is worked out on this hook instead of at every change, so code that
    // alters the team, the catalogue or the held sales need not tell the till.
    server.beforeDeviceRequest = [this] { refreshTill(); };
    backOffice.todayReport = [this] { return sales.today(nowMs()); };
    salesReports.book = &sales;
    salesReports.today = [this] { return utcDateOf(nowMs()); };
    customers.today = [this] { return isoDate(nowMs()); };
    salesReports.stockValue = [this](const std::optional<std::string>& locationId) {
        return stockValueOf(catalogue, locationId);
    };
    // An unknown place, or one without a name, is shown by its id.
    sales.placeName = [this](const std::string& id) {
        const Json* place = rowById(catalogue.locations, id);
        return place ? place->value("name", id) : id;
    };
    addTeamRoutes();
    server.on("POST", QStringLiteral("device/staff-sessions/account"),
              [this](const RecordedRequest& request) { return accountSession(request); });
    // The handler already on the route is fetched while the arguments are being built, before on()
    // installs the new one. Looked up inside the lambda body instead, it would find this same
    // lambda and call itself without end.
    server.on("POST", QStringLiteral("device/staff-sessions"),
              [this, checkPin = server.route("POST", QStringLiteral("device/staff-sessions"))](
                  const RecordedRequest& request) { return pinSession(checkPin, request); });
    accounting.openingFigures = [this] { return openingFigures(); };
    onlineStore.onCollected = [this](const Json& order, const Json& collection) {
        bookOnlineSale(order, collection);
    };
    bookStockAndPayables();
    // Called last, once the routes above have been added or wrapped.
    checkRightsByRole(server, backOffice);
}

// The account's token names the person; the same rule as the till's staff list decides. A
// refused member gets 422, a suspended one too: a 403 on a device route tells the till that it
// has been revoked, and it would block itself for one person's standing.
FakeAnswer FakeWholeBusiness::accountSession(const RecordedRequest& request)
{
    // The token leads to an entry in managers, and that entry to the member's row as it stands
    // now, so a suspension after sign-in already counts here.
    const auto token = backOffice.tokens.find(BodyFields(request).filledText("account_token"));
    if (token == backOffice.tokens.end())
        return FakeAnswer::error(422, "account_sign_in_invalid");
    const Json member = backOffice.memberOf(backOffice.managers[token->second]);
    if (const auto refused = tillRefusal(member, tillLocation()))
        return FakeAnswer::error(422, *refused);
    // The counter goes up before it is used, so the first session is "account-session-1" and no
    // two sessions of one business share a token.
    return FakeAnswer::json(
        200, {{"data", {{"token", "account-session-" + std::to_string(++m_sessions)}}}});
}

// A wrong PIN says no more than it does for anyone: only the member themself learns why.
FakeAnswer FakeWholeBusiness::pinSession(const FakeBusinessServer::Route& checkPin,
                                         const RecordedRequest& request)
{
    const BodyFields body(request);
    const std::string id = body.text("user_id");
    const auto pin = pins.find(id);
    const Json* member = rowById(backOffice.team, id);
    // The optional from tillRefusal compares unequal to the text when it is empty, so an active
    // member goes on to checkPin. So does one refused for role or store: suspension is the only
    // reason told here, and only after the right PIN.
    if (member && pin != pins.end() && pin->second == body.text("pin") &&
        tillRefusal(*member, tillLocation()) == "account_suspended")
        return FakeAnswer::error(422, "account_suspended");
    return checkPin(request);
}

std::int64_t FakeWholeBusiness::stockValue() const
{
    // The type of the default fixes the type value() returns. A plain 0 would make it an int and
    // could cut off a large total.
    return stockValueOf(catalogue, std::nullopt).value("total", std::int64_t{0});
}

// Balances are added with their signs, so a supplier in credit lowers the sum. booked() needs this
// net figure to see a change on either side of zero.
std::int64_t FakeWholeBusiness::owedToSuppliers() const
{
    std::int64_t owed = 0;
    for (const Json& supplier : catalogue.suppliers)
        owed += purchasing.balanceOf(textOf(supplier, "id"));
    return owed;
}

// Unlike owedToSuppliers, this keeps debts and credits apart, because they open two separate
// figures.
Json FakeWholeBusiness::openingFigures() const
{
    std::int64_t owed = 0;
    std::int64_t credit = 0;
    for (const Json& supplier : catalogue.suppliers) {
        // The sign picks the sum and the absolute value is added, so neither figure is ever
        // negative. Balances of 500, -200 and 0 give 500 owed and 200 in credit.
        const std::int64_t balance = purchasing.balanceOf(textOf(supplier, "id"));
        (balance > 0 ? owed : credit) += std::abs(balance);
    }
    return {{"inventory", stockValue()}, {"payables", owed}, {"supplier_credit", credit}};
}

// The money taken on collection in by how it was paid, the order's total to the sales.
void FakeWholeBusiness::bookOnlineSale(const Json& order, const Json& collection)
{
    // Payments are debits and the order's total is one credit, so the legs must cancel out: 1000
    // and 500 paid on an order of 1500 give 1000 + 500 - 1500 = 0. Payments that are not objects
    // are passed over.
    std::vector<FakeAccounting::Leg> legs;
    for (const Json& payment : collection.value("payments", Json::array()))
        if (payment.is_object())
            legs.push_back(
                {accounting.moneyAccount(textOf(payment, "method")), amountOf(payment, "amount")});
    legs.push_back({accounting.accountWith("subtype", "sales"), -amountOf(order, "total")});
    accounting.postEvent(isoDate(nowMs()),
                         "Online sale " + textOf(order.value("sale", Json::object()), "number"),
                         legs);
}

void FakeWholeBusiness::bookStockAndPayables()
{
    // The account the rest of each write goes to: a payment's money, the cost of sales for what
    // the stock gained or lost beyond what the suppliers bill or credit.
    using Counter = std::function<std::string(const Json& body)>;
    // Both counters look the account up when a request comes in, not when the routes are wrapped,
    // so they go by the chart of accounts as it is at that moment.
    const Counter costOfSales = [this](const Json&) {
        return accounting.accountWith("subtype", "cost_of_sales");
    };
    const Counter paidFrom = [this](const Json& body) {
        return accounting.moneyAccount(textOf(body, "method"));
    };
    struct Booked {
        const char* method;
        const char* path;
        const char* memo;
        Counter counter;
    };
    const Booked writes[] = {
        {"POST", "goods-receipts", "Goods received", costOfSales},
        {"POST", "supplier-returns", "Goods returned to a supplier", costOfSales},
        {"POST", "supplier-payments", "Supplier payment", paidFrom},
        {"POST", "stock-adjustments", "Stock adjustment", costOfSales},
        {"POST", "stock-counts/*", "Stock count", costOfSales},
    };
    // Each route keeps its method and path, but its handler is now called through booked(), which
    // measures what the write changed. Another write that moves stock at cost or supplier balances
    // needs a row in the table above to reach the books.
    for (const Booked& write : writes) {
        const QString path = QString::fromLatin1(write.path);
        // Fetched before on() replaces it, and captured by value below along with the memo and the
        // counter, since these locals are gone by the time a request arrives.
        const FakeBusinessServer::Route route = server.route(write.method, path);
        server.on(write.method, path,
                  [this, route, memo = std::string(write.memo),
                   counter = write.counter](const RecordedRequest& request) {
                      // The counter account is found from the request body before the write itself
                      // runs.
                      return booked(route, request, memo, counter(request.jsonBody()));
                  });
    }
}

FakeAnswer FakeWholeBusiness::booked(const FakeBusinessServer::Route& route,
                                     const RecordedRequest& request, const std::string& memo,
                                     const std::string& counter)
{
    // The amounts come from comparing the business before and after the write, so the handler need
    // not report them. Nothing else may change stock or balances between the two measurements, or
    // it would be posted under this memo.
    const std::int64_t valueBefore = stockValue();
    const std::int64_t owedBefore = owedToSuppliers();
    FakeAnswer answer = route(request);
    const std::int64_t stocked = stockValue() - valueBefore;
    const std::int64_t billed = owedToSuppliers() - owedBefore;
    // A refused write posts nothing. The three legs always cancel out: a receipt worth 800 in
    // stock but billed at 1000 posts 800 to inventory, -1000 to payables and 200 to the counter. A
    // payment of 300 gives 0, 300 and -300, the last from the money account.
    if (answer.status() / 100 == 2)
        accounting.postEvent(isoDate(nowMs()), memo,
                             {{accounting.accountWith("system_key", "inventory"), stocked},
                              {accounting.accountWith("system_key", "payables"), -billed},
                              {counter, billed - stocked}});
    return answer;
}

FakeWholeBusiness::~FakeWholeBusiness()
{
    // The installed handlers hold `this` and use the members, which are destroyed right after this
    // body. Answering has to stop first, above all on a server that belongs to the caller and
    // lives on.
    server.stopAnswering();
}

// Must run before the first refreshTill. That call replaces the server's staff and PINs with what
// it builds from the team and `pins`, so seeded PINs not copied by then would be lost.
void FakeWholeBusiness::adoptSeededTill()
{
    const FakeBusiness& business = server.business();
    for (const Json& member : business.staff) {
        const std::string id = member.value("id", "");
        // The team's rows do not supply these two settings to the till, so they are kept aside for
        // refreshStaff to put back when it rebuilds the list.
        tillProfiles[id] = {
            {"permissions", member.value("permissions", Json::array())},
            {"discount_limit_percent", member.value("discount_limit_percent", Json("0"))}};
    }
    for (const auto& [id, pin] : business.staffPins)
        pins[id] = pin;
    const auto stream = business.streams.find("stock_levels");
    // Later rows overwrite earlier ones, which leaves the last quantity the till was sent for each
    // variant. refreshTillStock then sends only what differs from it.
    if (stream != business.streams.end())
        for (const Json& row : stream->second)
            m_tillStock[row.value("variant_id", "")] = textOf(row, "quantity");
    m_catalogueFeed.adopt(business.streams);
}

// The server has one location, and whatever its tills send is booked there.
std::string FakeWholeBusiness::tillLocation() const
{
    return server.business().location.value("id", "");
}

// What a till sends under the name of a member suspended meanwhile waits for a manager's decision
// instead of counting: the till keeps it in review.
void FakeWholeBusiness::holdSuspendedSellers(const Json& record)
{
    const Json* member = rowById(backOffice.team, textOf(record, "staff_id"));
    auto& results = server.business().pushResults;
    const std::string id = textOf(record, "id");
    // A record already taken in is left alone: if the till sends it again after its seller was
    // suspended, it keeps its earlier result. A sender the team does not hold is not held back
    // either.
    if (member && textOf(*member, "status") == "suspended" && !m_taken.contains(id))
        results[id] = {"review", "staff_suspended"};
}

// A record is taken in once, however often a till sends it, and not when the server refuses it.
void FakeWholeBusiness::takeRecord(const Json& record)
{
    const std::string id = record.value("id", "");
    const auto& results = server.business().pushResults;
    // No entry counts as accepted. This check comes before the id is remembered, so a record that
    // was refused or put in review can still be taken in if it is sent again once accepted.
    if (const auto given = results.find(id);
        given != results.end() && given->second.first != "accepted")
        return;
    // insert() reports whether the id was new, which tests and marks it in one step. Without it a
    // resent sale would lower the stock and post to the books twice.
    if (!m_taken.insert(id).second)
        return;
    // A type without a branch below changes nothing, though its id now counts as taken.
    const std::string type = record.value("type", "");
    const Json payload = record.value("payload", Json::object());
    if (type == "sale.completed") {
        bookSale(record);
        documents.takeSale(record, server.business().registerInfo, senderOf(record));
    } else if (type == "sale.voided") {
        voidSale(payload);
        documents.takeVoid(textOf(payload, "sale_id"));
    } else if (type == "return.completed") {
        bookReturn(record);
        documents.takeReturn(payload);
    } else if (type == "quotation.created")
        documents.takeQuotation(record, senderOf(record));
    else if (type == "quotation.cancelled")
        documents.closeQuotation(textOf(payload, "quotation_id"));
    else if (type == "held_sale.created")
        holdSale(record);
    else if (type == "shift.opened" || type == "shift.closed")
        keepShift(record);
    else if (type == "held_sale.resumed" || type == "held_sale.discarded")
        dropHeldSale(textOf(payload, "held_sale_id"));
}

// Converts a line's quantity to base units: 2 of a pack that holds 12 give 24. Without a pack, or
// with one the catalogue does not know, the quantity is taken as base units already. Extra
// decimals are cut off at three places, not rounded.
std::string FakeWholeBusiness::unitsOf(const Json& line) const
{
    const Decimal quantity = Decimal::parse(textOf(line, "quantity"));
    const std::string pack = textOf(line, "pack_size_id");
    if (pack.empty())
        return quantity.truncate(3).toString();
    for (const Json& product : catalogue.products)
        for (const Json& variant : product.value("variants", Json::array()))
            for (const Json& size : variant.value("pack_sizes", Json::array()))
                if (size.value("id", "") == pack)
                    return quantity.multiply(Decimal::parse(textOf(size, "quantity")), 3)
                        .truncate(3)
                        .toString();
    return quantity.truncate(3).toString();
}

void FakeWholeBusiness::moveSoldStock(const Json& line, const std::string& units, const char* type,
                                      const Json& number)
{
    // `units` carries its own sign, negative for a sale. An unknown variant is skipped, but the
    // batch below is still adjusted.
    if (Json* variant = catalogue.variantById(textOf(line, "variant_id")))
        catalogue.addStock(*variant, tillLocation(), units, {type, number});
    const std::string lot = textOf(line, "lot_id");
    if (lot.empty())
        return;
    // If there is no list of lots, [] creates it as null, and looping over null does nothing. For
    // the matching batch, 10 available and units of -3 leave 7.
    for (Json& batch : server.business().pharmacyData["lots"])
        if (batch.value("id", "") == lot)
            batch["available"] =
                Decimal::parse(textOf(batch, "available")).add(Decimal::parse(units), 3).toString();
}

void FakeWholeBusiness::bookSale(const Json& record)
{
    const Json payload = record.value("payload", Json::object());
    BookedSale sale{.id = textOf(payload, "sale_id"),
                    .number = textOf(payload, "number"),
                    .locationId = tillLocation(),
                    .atMs = msOf(record, "occurred_at"),
                    .total = amountOf(payload, "total"),
                    .tax = amountOf(payload, "tax_total"),
                    .discount = amountOf(payload, "discount_total")};
    for (const Json& line : payload.value("lines", Json::array())) {
        const std::string units = unitsOf(line);
        moveSoldStock(line, negated(units), "sale", payload.value("number", Json()));
        Json* product = nullptr;
        const Json* variant = catalogue.variantById(textOf(line, "variant_id"), &product);
        // Each line is kept, even one whose variant is unknown, which is then named by its id and
        // costs 0. bookReturn finds sold lines by position, so leaving one out would shift all
        // those after it.
        sale.lines.push_back(
            {textOf(line, "variant_id"),
             variant ? variantLabel(*product, *variant) : textOf(line, "variant_id"), units,
             amountOf(line, "line_total"), variant ? costOfUnits(*variant, units) : 0});
    }
    sales.sales.push_back(sale);
    std::int64_t cost = 0;
    for (const BookedLine& line : sale.lines)
        cost += line.cost;
    postToBooks(sale, payload.value("payments", Json::array()), cost);
}

// Takes the payload alone, not the whole record as bookSale and bookReturn do. A void of an
// unknown sale, or a second void of the same one, does nothing, so stock comes back only once.
void FakeWholeBusiness::voidSale(const Json& payload)
{
    BookedSale* sale = sales.find(textOf(payload, "sale_id"));
    if (!sale || sale->voided)
        return;
    sale->voided = true;
    // The booked quantities are already in base units, so they go back as they stand, to the store
    // the sale was booked at.
    for (const BookedLine& line : sale->lines)
        if (Json* variant = catalogue.variantById(line.variantId))
            catalogue.addStock(*variant, sale->locationId, line.quantity,
                               {"return_restock", sale->number});
    // A till's void is done already and cannot be refused: when the sale's period is closed,
    // its reversal goes into today's, as a late sale does.
    if (const auto entry = m_entries.find(sale->id); entry != m_entries.end()) {
        // m_entries has an entry only for a sale that was really posted, so one the books did not
        // take has nothing to reverse. The date passed on is today's only when the entry's own
        // date is closed; otherwise it is left empty.
        const Json* booked = rowById(ledger.journals, entry->second);
        const std::string date = booked && ledger.closedOn(textOf(*booked, "entry_date"))
            ? isoDate(nowMs())
            : std::string();
        ledger.reverse(entry->second, textOf(payload, "reason"), date);
    }
}

void FakeWholeBusiness::bookReturn(const Json& record)
{
    const Json payload = record.value("payload", Json::object());
    // Points into the sales book, so it is used only before the return is pushed there below, as
    // adding a row may move the others.
    const BookedSale* sold = sales.find(textOf(payload, "sale_id"));
    BookedSale given{.id = textOf(payload, "return_id"),
                     .number = textOf(payload, "number"),
                     .locationId = tillLocation(),
                     .atMs = msOf(record, "occurred_at"),
                     .total = amountOf(payload, "total"),
                     .tax = amountOf(payload, "tax_total"),
                     .isReturn = true};
    const Json* document = documents.sale(textOf(payload, "sale_id"));
    std::int64_t restocked = 0; // what the units put back on the shelf cost
    for (const Json& line : payload.value("lines", Json::array())) {
        const std::size_t lineNo = static_cast<std::size_t>(amountOf(line, "line_no"));
        if (!sold || lineNo < 1 || lineNo > sold->lines.size())
            continue;
        const BookedLine& soldLine = sold->lines[lineNo - 1];
        // The line's quantity is in the units it was sold in; the stock counts base units.
        const std::string units = document
            ? baseUnitsOfLine(document->at("lines").at(lineNo - 1), textOf(line, "quantity"))
            : textOf(line, "quantity");
        Json* variant = catalogue.variantById(soldLine.variantId);
        const std::int64_t cost = variant ? costOfUnits(*variant, units) : 0;
        // Only units put back on the shelf raise the stock and count towards the cost posted to
        // the books. Goods not restocked still appear on the return's line with their cost.
        if (variant && textOf(line, "disposition") == "restock") {
            catalogue.addStock(*variant, given.locationId, units,
                               {"return_restock", payload.value("number", Json())});
            restocked += cost;
        }
        given.lines.push_back(
            {soldLine.variantId, soldLine.name, units, amountOf(line, "amount"), cost});
    }
    // Returns share one list with the sales and are told apart by isReturn.
    sales.sales.push_back(given);
    postToBooks(given, payload.value("refunds", Json::array()), restocked);
}

void FakeWholeBusiness::holdSale(const Json& record)
{
    const Json payload = record.value("payload", Json::object());
    // Dropping the old copy first means a sale held again under the same id replaces it, and the
    // till never pulls two with one id.
    dropHeldSale(textOf(payload, "held_sale_id"));
    heldSales.push_back({{"id", payload.value("held_sale_id", Json())},
                         {"shift_id", payload.value("shift_id", Json())},
                         {"label", payload.value("label", Json())},
                         {"user", senderOf(record)},
                         {"cart",
                          {{"lines", payload.value("lines", Json::array())},
                           {"cart_discount", payload.value("cart_discount", Json())}}},
                         {"created_at", record.value("occurred_at", Json())}});
}

void FakeWholeBusiness::keepShift(const Json& record)
{
    const Json payload = record.value("payload", Json::object());
    const std::string id = textOf(payload, "shift_id");
    Json* kept = rowById(shifts, id);
    // A close that arrives without its opening still gets a row, with no opening figures. The
    // pointer is taken after push_back because growing the array can move its rows.
    if (!kept) {
        shifts.push_back({{"id", id}, {"staff_id", record.value("staff_id", Json())}});
        kept = &shifts.back();
    }
    if (textOf(record, "type") == "shift.opened") {
        (*kept)["opening_cash"] = payload.value("opening_cash", Json());
        (*kept)["opened_at"] = record.value("occurred_at", Json());
        return;
    }
    // Each figure of the close is copied under its own key, so new ones need no code here. A key
    // the row already has is overwritten; the id is left out since the row carries it as "id".
    for (const auto& [key, value] : payload.items())
        if (key != "shift_id")
            (*kept)[key] = value;
    (*kept)["closed_at"] = record.value("occurred_at", Json());
}

// A sender who is no longer in the team keeps their id in the document but gets an empty name.
Json FakeWholeBusiness::senderOf(const Json& record) const
{
    const std::string staffId = textOf(record, "staff_id");
    std::string name;
    for (const Json& member : backOffice.team)
        if (member.value("id", "") == staffId)
            name = textOf(member, "name");
    return {{"id", record.value("staff_id", Json())}, {"name", name}};
}

// An unknown lot gives a JSON null, not an empty object.
Json FakeWholeBusiness::lotOf(const std::string& lotId) const
{
    for (const Json& batch : server.business().pharmacyData.value("lots", Json::array()))
        if (batch.value("id", "") == lotId)
            return {{"lot_id", lotId},
                    {"lot_number", batch.value("lot_number", Json())},
                    {"expires_on", batch.value("expires_on", Json())}};
    return nullptr;
}

// A pushed line named from the catalogue, with its base quantity and its batch, in the keys of
// the till's own documents.
Json FakeWholeBusiness::documentLine(std::size_t lineNo, const Json& line)
{
    Json* product = nullptr;
    const Json* variant = catalogue.variantById(textOf(line, "variant_id"), &product);
    Json packName;
    // Both ids may be null, on a line sold without a pack and on a pack without an id. The extra
    // null test keeps those two from matching and giving the line a pack name it does not have.
    if (variant)
        for (const Json& pack : variant->value("pack_sizes", Json::array()))
            if (pack.value("id", Json()) == line.value("pack_size_id", Json()) &&
                !pack.value("id", Json()).is_null())
                packName = pack.value("name", Json());
    Json document = {{"line_no", lineNo},
                     {"variant_id", line.value("variant_id", Json())},
                     {"pack_size_id", line.value("pack_size_id", Json())},
                     {"product_name",
                      product ? product->value("name", Json()) : line.value("variant_id", Json())},
                     {"variant_name", variant ? variant->value("name", Json()) : Json()},
                     {"pack_name", packName},
                     {"quantity", line.value("quantity", Json())},
                     {"base_quantity", unitsOf(line)}};
    // A key the line lacks is written as null, so each document line has the same keys whatever
    // the till sent. Only "lot" is added when there is one.
    for (const char* key : {"unit_price", "line_gross", "tax_id", "tax_rate", "tax_inclusive",
                            "tax_amount", "line_total"})
        document[key] = line.value(key, Json());
    document["line_discount"] = line.value("line_discount_amount", Json());
    document["cart_discount"] = line.value("cart_discount_amount", Json());
    if (const std::string lot = textOf(line, "lot_id"); !lot.empty())
        document["lot"] = lotOf(lot);
    return document;
}

void FakeWholeBusiness::dropHeldSale(const std::string& id)
{
    // Must return straight after erasing, since the iterator is no longer valid. One match is
    // enough, as holdSale keeps ids unique; an unknown id changes nothing.
    for (auto held = heldSales.begin(); held != heldSales.end(); ++held)
        if (held->value("id", "") == id) {
            heldSales.erase(held);
            return;
        }
}

// Money in by how it was paid, the sale's net to the sales account, its tax to the tax owed,
// and what the units cost from the stock to the cost of sales; a return the other way round,
// with only the units put back on the shelf taken back into the stock. Not posted when the
// chart lacks one of the accounts or the money does not add up to the total.
void FakeWholeBusiness::postToBooks(const BookedSale& sale, const Json& money,
                                    std::int64_t stockCost)
{
    // A positive amount is a debit for a sale, and a credit for a return.
    const std::int64_t sign = sale.isReturn ? -1 : 1;
    // A sale of 1200 with 200 tax, whose goods cost 700, posts 1200 to the money, -1000 to sales,
    // -200 to tax, 700 to cost of sales and -700 to inventory, which adds up to 0. For a return
    // `add` flips every sign, so the amounts below are written once, as for a sale.
    std::vector<FakeAccounting::Leg> legs;
    const auto add = [&](const std::string& account, std::int64_t amount) {
        legs.push_back({account, sign * amount});
    };
    for (const Json& payment : money)
        add(accounting.moneyAccount(textOf(payment, "method")), amountOf(payment, "amount"));
    add(accounting.accountWith("subtype", "sales"), -(sale.total - sale.tax));
    add(accounting.accountWith("system_key", "output_tax"), -sale.tax);
    // Without a cost both legs are left out, so such a sale does not depend on the chart having
    // these two accounts.
    if (stockCost != 0) {
        add(accounting.accountWith("subtype", "cost_of_sales"), stockCost);
        add(accounting.accountWith("system_key", "inventory"), -stockCost);
    }
    const std::string entry = accounting.postEvent(
        isoDate(sale.atMs), (sale.isReturn ? "Return " : "Sale ") + sale.number, legs);
    // An empty id means nothing was posted. Only sales are remembered, because voidSale is what
    // looks entries up and it works by sale id.
    if (!sale.isReturn && !entry.empty())
        m_entries[sale.id] = entry;
}

// A member added with a PIN keeps it for the till.
void FakeWholeBusiness::addTeamRoutes()
{
    const FakeBusinessServer::Route add = server.route("POST", QStringLiteral("staff"));
    server.on("POST", QStringLiteral("staff"), [this, add](const RecordedRequest& request) {
        // The earlier handler runs first, so the member's row and its id exist by the time the PIN
        // is stored under that id.
        FakeAnswer answer = add(request);
        const Json body = request.jsonBody();
        const std::string pin = textOf(body, "pin");
        if (!pin.empty() && backOffice.team.size() > 0) {
            const Json& added = backOffice.team.back();
            if (textOf(added, "email") == textOf(body, "email"))
                pins[added.value("id", "")] = pin;
        }
        return answer;
    });
}

void FakeWholeBusiness::refreshTill()
{
    refreshStaff();
    m_catalogueFeed.refresh(
        {catalogue.products, catalogue.taxes, catalogLists.units, catalogue.categories},
        server.business().streams);
    refreshTillStock();
    // These three are replaced whole each time, so a held sale taken back simply drops out, unlike
    // the stock stream, where rows are only added.
    auto& streams = server.business().streams;
    streams["held_sales"] = heldSales;
    streams["sales"] = documents.sales;
    streams["quotations"] = documents.quotations;
}

// The till lists the active members of its store whose role sells and who have a PIN; a new
// version tells it the list changed.
void FakeWholeBusiness::refreshStaff()
{
    FakeBusiness& business = server.business();
    Json staff = Json::array();
    std::map<std::string, std::string> livePins;
    for (const Json& member : backOffice.team) {
        const std::string id = member.value("id", "");
        const std::string role = textOf(member, "role");
        const auto pin = pins.find(id);
        // A value from tillRefusal is a reason to refuse, so true here means the member is left
        // off. Suspending someone therefore takes them off the till's list at the next refresh,
        // while their PIN stays in `pins` for when they return.
        if (pin == pins.end() || tillRefusal(member, tillLocation()))
            continue;
        const auto profile = tillProfiles.find(id);
        const Json known = profile != tillProfiles.end() ? profile->second : Json::object();
        // Settings adopted from the seeded till win over the defaults for the role. A member added
        // later has none, and gets the role's permissions and a discount limit of "0".
        staff.push_back(
            {{"id", id},
             {"name", textOf(member, "name")},
             {"role", role},
             {"permissions", known.value("permissions", tillPermissionsOf(role))},
             {"discount_limit_percent", known.value("discount_limit_percent", Json("0"))},
             {"pin_version", 1}});
        livePins[id] = pin->second;
    }
    // Set before the comparison below, because a changed PIN does not show in the staff rows and
    // would otherwise be missed when the list stays the same.
    business.staffPins = livePins;
    if (staff == business.staff)
        return;
    business.staff = staff;
    // The version moves only when the list really differs, from "team-1" to "team-2" and so on, so
    // a till is not told of a change at every request.
    business.staffVersion = "team-" + std::to_string(++m_staffChanges);
}

// The stock stream only grows: a variant whose stock at the till changed is sent again.
void FakeWholeBusiness::refreshTillStock()
{
    Json& stream = server.business().streams["stock_levels"];
    for (const Json& product : catalogue.products)
        for (const Json& variant : product.value("variants", Json::array())) {
            const std::string id = variant.value("id", "");
            const std::string quantity = catalogue.stockOf(id, tillLocation());
            // A variant not seen before gets an empty entry, which means it was never sent. It
            // therefore goes out once even when its stock is zero.
            auto& sent = m_tillStock[id];
            // Compared as numbers, not as text, so "5" and "5.000" count as the same stock and are
            // not sent again.
            if (!sent.empty() && Decimal::parse(sent) == Decimal::parse(quantity))
                continue;
            sent = quantity;
            stream.push_back(StockRow{id, quantity}.toJson());
        }
}

} // namespace pos::test
