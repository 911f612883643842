// Levels, movements, counts and adjustments over the catalogue's stock.
#include "tests/support/fake_stock_levels.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/fake_catalogue.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace pos::test {
namespace {

using Decimal = core::Decimal;

// Serves the back office's stock requests from the catalogue's own JSON, so a level has no second
// copy here: lists read the "stock" of the variants, and counts and adjustments change it through
// the catalogue's addStock. The catalogue reports stock moves through onStockMoved, and that
// callback fills the movement list. A count starts as "counting", takes lines, and ends as
// "completed" or "cancelled", after which it can only be read. Writes that carry several lines
// check them all before changing anything, so a refused request leaves no half-done work.
constexpr std::array reasons{"damaged",    "expired", "theft", "found",
                             "correction", "waste",   "other"};

// The decimal a quantity text reads as, at three decimals; none for anything else.
std::optional<std::string> decimalOf(const Json& value)
{
    // A JSON number is refused as well, since quantities travel as text: "5" reads, a bare 5 does
    // not.
    if (!value.is_string())
        return std::nullopt;
    const auto read = Decimal::tryParse(value.get<std::string>());
    if (!read)
        return std::nullopt;
    // Adding zero is only there to set the scale, so "2.5" becomes "2.500" and stored quantities
    // share one form.
    return read->add(Decimal::zero, 3).toString();
}

// The signed change that leads from `from` to `to`: from "10.000" to "8.000" is "-2.000". Swapping
// the arguments would turn a shortage into a surplus.
std::string difference(const std::string& from, const std::string& to)
{
    return Decimal::parse(to).subtractAtScale3(Decimal::parse(from)).toString();
}

} // namespace

// The callback and the routes installed here keep `this`, so the object must stay at its address
// and outlive their use. The catalogue is held by reference and changed by the count and
// adjustment routes.
FakeStockLevels::FakeStockLevels(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                                 FakeCatalogue& catalogue, FakeStock& stock)
    : m_business(server.business()), m_catalogue(catalogue)
{
    // Every change of stock the catalogue makes is listed, whichever route made it.
    catalogue.onStockMoved = [this](const std::string& variantId, const std::string& locationId,
                                    const std::string& units,
                                    const FakeCatalogue::StockMove& move) {
        addMovement(move.type, variantId, locationId, units, move.reason);
    };
    on(server, "GET", QStringLiteral("stock-levels"), &FakeStockLevels::levels);
    on(server, "GET", QStringLiteral("stock-movements"), &FakeStockLevels::movementList);
    on(server, "GET", QStringLiteral("stock-counts"), &FakeStockLevels::countList);
    on(server, "POST", QStringLiteral("stock-counts"), &FakeStockLevels::newCount);
    // One handler takes all three methods and picks the step from the method and the rest of the
    // path.
    for (const QByteArray method : {"GET", "PUT", "POST"})
        on(server, method, QStringLiteral("stock-counts/*"), &FakeStockLevels::countRoute);
    on(server, "POST", QStringLiteral("stock-adjustments"), &FakeStockLevels::adjust);
    // countOnce wraps the route that is installed at that moment, so these calls must come after
    // the on() calls above. The GET routes are left unwrapped because they change nothing.
    stock.countOnce(server, "POST", QStringLiteral("stock-counts"));
    stock.countOnce(server, "PUT", QStringLiteral("stock-counts/*"));
    stock.countOnce(server, "POST", QStringLiteral("stock-counts/*"));
    stock.countOnce(server, "POST", QStringLiteral("stock-adjustments"));
}

// Binds the member function to this object; the request is the one argument left for the server to
// pass.
void FakeStockLevels::on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
                         Handler handler)
{
    server.on(method, path, std::bind_front(handler, this));
}

// An unknown variant gives a JSON null instead of an object, so a movement can still be listed
// without its variant. `product` is filled by the lookup and is read only once the variant was
// found.
Json FakeStockLevels::variantRow(const std::string& variantId)
{
    Json* product = nullptr;
    const Json* variant = m_catalogue.variantById(variantId, &product);
    if (!variant)
        return nullptr;
    return {{"id", variantId},
            {"name", variant->value("name", Json())},
            {"product",
             {{"id", product->value("id", Json())}, {"name", product->value("name", Json())}}}};
}

// An unknown location gives an empty name, not an error, so views can be built whatever id a count
// holds.
std::string FakeStockLevels::placeName(const std::string& locationId) const
{
    const Json* place = rowById(m_catalogue.locations, locationId);
    return place ? place->value("name", "") : std::string();
}

// Gives one row per stock entry, so a variant stocked at two locations appears twice. Both filters
// are optional and combine; "negative" counts only when its value is exactly "1".
FakeAnswer FakeStockLevels::levels(const RecordedRequest& request)
{
    const auto location = request.queryItem(QStringLiteral("location_id"));
    const bool negative = request.queryItem(QStringLiteral("negative")) == QStringLiteral("1");
    Json rows = Json::array();
    for (const Json& product : m_catalogue.products)
        for (const Json* variant : variantsInOrder(product))
            for (const Json& level : variant->value("stock", Json::array())) {
                const std::string at = level.value("location_id", "");
                const std::string quantity = level.value("quantity", "0");
                // With negative=1, a level of "-2.000" is kept while "0.000" and "3.000" are
                // passed over.
                if ((location && at != location->toStdString()) ||
                    (negative && !Decimal::parse(quantity).isNegative()))
                    continue;
                rows.push_back({{"variant_id", (*variant)["id"]},
                                {"variant", variantRow(variant->value("id", ""))},
                                {"location_id", at},
                                {"quantity", quantity}});
            }
    // Paging comes after filtering, so a page is filled from matching rows only.
    return listPage(rows, request, pageSize);
}

// Filtering keeps the stored order, so the answer stays newest first. The type must match exactly;
// without one, all movements are listed.
FakeAnswer FakeStockLevels::movementList(const RecordedRequest& request)
{
    const auto type = request.queryItem(QStringLiteral("type"));
    Json rows = Json::array();
    for (const Json& movement : movements)
        if (!type || movement.value("type", "") == type->toStdString())
            rows.push_back(movement);
    return listPage(rows, request, pageSize);
}

void FakeStockLevels::addMovement(const std::string& type, const std::string& variantId,
                                  const std::string& locationId, const std::string& quantity,
                                  const Json& reason)
{
    // The time comes from the business's clock, not the machine's, so tests can control it. The
    // literal 000 pads milliseconds to six digits: .123 is written as .123000Z.
    const QString now = QDateTime::fromMSecsSinceEpoch(m_business.serverTime(), QTimeZone::utc())
                            .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'000Z'"));
    // Inserting at the front keeps the list newest first. The variant's names are copied in now,
    // so a later rename does not alter old movements. The number comes from a counter shared with
    // the counts, so ids can skip: mv-1, sc-2, mv-3.
    movements.insert(movements.begin(),
                     Json{{"id", "mv-" + std::to_string(++m_made)},
                          {"type", type},
                          {"variant_id", variantId},
                          {"variant", variantRow(variantId)},
                          {"location_id", locationId},
                          {"occurred_at", now.toStdString()},
                          {"reason", reason},
                          {"quantity", quantity}});
}

// Works on a copy, so the location name and item total never enter the stored count. "items" must
// be present, because reading a missing key of a const Json is undefined.
Json FakeStockLevels::countView(const Json& count) const
{
    Json view = count;
    view["location"] = placeName(count.value("location_id", ""));
    view["items_count"] = count["items"].size();
    return view;
}

FakeAnswer FakeStockLevels::countList(const RecordedRequest& request)
{
    Json rows = Json::array();
    for (const Json& count : counts) {
        Json row = countView(count);
        // Dropped only after countView has taken items_count from it, so the list still tells how
        // many items there are.
        row.erase("items");
        rows.push_back(row);
    }
    return listPage(rows, request, pageSize);
}

// Takes a snapshot: "expected" keeps the quantity as it is now, whatever is sold while counting
// goes on. Variants without a stock entry at the location are left out, and saveLines adds them if
// they are counted after all. The location itself is not checked here; newCount does that first.
std::string FakeStockLevels::startCount(const std::string& locationId)
{
    Json items = Json::array();
    for (const Json& product : m_catalogue.products)
        for (const Json* variant : variantsInOrder(product))
            for (const Json& level : variant->value("stock", Json::array()))
                if (level.value("location_id", "") == locationId)
                    items.push_back({{"variant_id", (*variant)["id"]},
                                     {"name", variantLabel(product, *variant)},
                                     {"expected", level["quantity"]},
                                     {"counted", nullptr},
                                     {"difference", nullptr}});
    const std::string id = "sc-" + std::to_string(++m_made);
    // The size is read before the insertion, so the first count is SC-1001 and the second SC-1002.
    // The number follows the length of the list, while the id follows the shared counter.
    counts.insert(counts.begin(),
                  Json{{"id", id},
                       {"number", "SC-" + std::to_string(1000 + counts.size() + 1)},
                       {"location_id", locationId},
                       {"status", "counting"},
                       {"items", items}});
    return id;
}

FakeAnswer FakeStockLevels::newCount(const RecordedRequest& request)
{
    const std::string location = textOf(BodyFields(request).body(), "location_id");
    if (!rowById(m_catalogue.locations, location))
        return fieldError("location_id", "The location is unknown.");
    // startCount gives an id rather than a reference, so the new row is looked up again before it
    // is shown.
    return data(201, countView(*rowById(counts, startCount(location))));
}

// For "stock-counts/sc-3/lines", segment 1 is the count's id and segment 2 the step. The order of
// the checks matters: an unknown count is a 404, reading works in any status, and what follows
// needs a count that is still open.
FakeAnswer FakeStockLevels::countRoute(const RecordedRequest& request)
{
    Json* count = rowById(counts, pathSegment(request, 1));
    const std::string step = pathSegment(request, 2);
    if (!count)
        return FakeAnswer::error(404, "not_found");
    if (request.method == "GET" && step.empty())
        return data(200, countView(*count));
    // Stands before the steps so that none of them can touch a completed or cancelled count. A
    // second "complete" that reaches this point is therefore refused and moves no stock.
    if (count->value("status", "") != "counting")
        return fieldError("status", "The count is closed.");
    if (request.method == "PUT" && step == "lines")
        return saveLines(*count, request);
    if (request.method == "POST" && step == "complete")
        return completeCount(*count);
    // Cancelling only changes the status: the stock stays as it was and the lines entered so far
    // remain readable.
    if (request.method == "POST" && step == "cancel") {
        (*count)["status"] = "cancelled";
        return data(200, countView(*count));
    }
    return FakeAnswer::error(404, "not_found");
}

// Line by line in the order sent, as a server that stores each line does: a variant sent twice
// keeps its last line.
FakeAnswer FakeStockLevels::saveLines(Json& count, const RecordedRequest& request)
{
    const Json lines = BodyFields(request).array("lines");
    // The first pass only checks. If the second line is bad, the error names "lines.1" and the
    // first line is not stored either.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string field = "lines." + std::to_string(i);
        if (!m_catalogue.variantById(textOf(lines[i], "variant_id")))
            return fieldError(field + ".variant_id", "The product is unknown.");
        const Json& counted = lines[i].value("counted", Json());
        const auto read = decimalOf(counted);
        // Null is accepted and means not counted, which lets a till of lines take back an earlier
        // entry; zero is a real count.
        if (!counted.is_null() && (!read || Decimal::parse(*read).isNegative()))
            return fieldError(field + ".counted", "The counted quantity must be 0 or more.");
    }
    for (const Json& line : lines) {
        const std::string variantId = textOf(line, "variant_id");
        // decimalOf can be dereferenced without a test because the first pass refused text that
        // does not read as a decimal.
        const Json counted = line["counted"].is_null() ? Json() : Json(*decimalOf(line["counted"]));
        Json* item = nullptr;
        for (Json& entry : count["items"])
            if (entry.value("variant_id", "") == variantId)
                item = &entry;
        // A variant the snapshot lacked joins the count here, and its "expected" is the stock at
        // this moment, not at the count's start.
        if (!item) {
            Json* product = nullptr;
            const Json* variant = m_catalogue.variantById(variantId, &product);
            count["items"].push_back(
                {{"variant_id", variantId},
                 {"name", variantLabel(*product, *variant)},
                 {"expected", m_catalogue.stockOf(variantId, count.value("location_id", ""))},
                 {"counted", nullptr},
                 {"difference", nullptr}});
            // The pointer is taken after the push, since growing the array may move its items.
            item = &count["items"].back();
        }
        (*item)["counted"] = counted;
    }
    return data(200, countView(count));
}

// Each counted item's stock becomes what was counted, told as a "count_adjustment" movement.
FakeAnswer FakeStockLevels::completeCount(Json& count)
{
    const std::string location = count.value("location_id", "");
    for (Json& item : count["items"]) {
        // An item nobody counted keeps its stock; treating it as zero would wipe out that stock.
        if (item["counted"].is_null())
            continue;
        const std::string variantId = item.value("variant_id", "");
        const std::string counted = item["counted"].get<std::string>();
        // The stock moves from its present level, not from "expected", so sales made during the
        // count are not undone. With 10.000 expected, 8.000 in stock now and 7.000 counted, the
        // movement is "-1.000".
        const std::string change = difference(m_catalogue.stockOf(variantId, location), counted);
        // A variant that has left the catalogue has no stock to change, but its item still gets a
        // difference.
        if (Json* variant = m_catalogue.variantById(variantId))
            m_catalogue.addStock(*variant, location, change, {"count_adjustment", count["number"]});
        // Measured against the snapshot, unlike the movement: the same 10.000 expected and 7.000
        // counted give "-3.000".
        item["difference"] = difference(item.value("expected", "0"), counted);
    }
    count["status"] = "completed";
    return data(200, countView(count));
}

// Refuses at the first problem found, in the order location, reason, items, and changes stock only
// after all of them passed.
FakeAnswer FakeStockLevels::adjust(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const std::string location = textOf(body, "location_id");
    if (!rowById(m_catalogue.locations, location))
        return fieldError("location_id", "The location is unknown.");
    const std::string reason = textOf(body, "reason");
    if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
        return fieldError("reason", "The reason is unknown.");
    const Json items = body.value("items", Json::array());
    if (items.empty())
        return fieldError("items", "Enter at least one quantity.");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string field = "items." + std::to_string(i);
        if (!m_catalogue.variantById(textOf(items[i], "variant_id")))
            return fieldError(field + ".variant_id", "The product is unknown.");
        // Unlike a counted quantity, an adjustment may be negative: "-3" takes three units away.
        if (!decimalOf(items[i].value("quantity", Json())))
            return fieldError(field + ".quantity", "The quantity must be a number.");
    }
    // Quantities are added to the stock, not set, so a variant listed twice gets both changes.
    for (const Json& item : items) {
        const std::string variantId = textOf(item, "variant_id");
        const std::string quantity = *decimalOf(item["quantity"]);
        const Json& note = body.value("note", Json());
        // The movement carries the note when there is one and otherwise the reason's code, so it
        // does not end up without an explanation.
        m_catalogue.addStock(*m_catalogue.variantById(variantId), location, quantity,
                             {"adjustment", note.is_null() ? Json(reason) : note});
    }
    adjustments.push_back(body);
    // The size is read after the push, so the first adjustment is adj-1.
    return data(201, {{"id", "adj-" + std::to_string(adjustments.size())}});
}

} // namespace pos::test
