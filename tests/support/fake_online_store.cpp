// The online store's endpoints of the fake business server over in-memory state.
#include "tests/support/fake_online_store.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>

namespace pos::test {
namespace {

// Where each step takes an order, and from which statuses.
struct Move {
    // An order must be in one of these statuses for the step to be allowed.
    std::vector<std::string> from;
    std::string to;
};
// Read both by actionsFor, to offer steps, and by moveOrder, to accept them, so the two agree.
// Collecting is not a step here because it changes the payment and leaves the status alone. A
// pending order is rejected rather than cancelled, and one out for delivery can only be delivered.
const std::map<std::string, Move> orderMoves{
    {"confirm", {{"pending"}, "confirmed"}},
    {"reject", {{"pending"}, "rejected"}},
    {"prepare", {{"confirmed"}, "preparing"}},
    {"ready", {{"preparing"}, "ready"}},
    {"dispatch", {{"ready"}, "out_for_delivery"}},
    {"deliver", {{"out_for_delivery"}, "delivered"}},
    {"cancel", {{"confirmed", "preparing", "ready"}, "cancelled"}},
};

// Money can be taken only while the order is ready or on its way, and only once. A delivered order
// no longer qualifies, even if unpaid.
bool canCollect(const Json& order)
{
    const std::string status = order.value("status", "");
    return order.value("payment_status", "") != "paid" &&
        (status == "ready" || status == "out_for_delivery");
}

} // namespace

FakeOnlineStore::FakeOnlineStore(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/)
    : m_server(server)
{
    on("GET", QStringLiteral("online-orders"), &FakeOnlineStore::orderList);
    on("GET", QStringLiteral("online-orders/pending"), &FakeOnlineStore::pending);
    on("GET", QStringLiteral("online-orders/*"), &FakeOnlineStore::oneOrder);
    on("POST", QStringLiteral("online-orders/*"), &FakeOnlineStore::moveOrder);
    on("GET", QStringLiteral("online-stores"), &FakeOnlineStore::storeList);
    on("PUT", QStringLiteral("online-stores/*"), &FakeOnlineStore::saveStore);
    on("GET", QStringLiteral("online-catalog"), &FakeOnlineStore::catalogList);
}

void FakeOnlineStore::on(const QByteArray& method, const QString& path, Handler handler)
{
    m_server.on(method, path, std::bind_front(handler, this));
}

void FakeOnlineStore::addProduct(Json product)
{
    // Exact paths: they stand before any route of "products/*" another fake may hold.
    const QString path = QStringLiteral("products/") + QString::fromStdString(product["id"]);
    // Each product brings its own two routes: "p-1" adds PUT "products/p-1/online" and POST
    // "products/p-1/image". The id must therefore be text and be set before the call, and the
    // product is moved into the catalogue only after its id has been read.
    on("PUT", path + QStringLiteral("/online"), &FakeOnlineStore::publish);
    on("POST", path + QStringLiteral("/image"), &FakeOnlineStore::takePhoto);
    m_catalog.push_back(std::move(product));
}

// The pointer goes into orders itself, so moveOrder and collect change the stored order through
// it. Adding or removing orders makes it stale.
Json* FakeOnlineStore::order(const std::string& id)
{
    for (Json& order : orders)
        if (order.value("id", "") == id)
            return &order;
    return nullptr;
}

std::vector<std::string> FakeOnlineStore::actionsFor(const std::string& status)
{
    std::vector<std::string> actions;
    // The fixed list sets the order in which steps are offered, where walking the map would give
    // them alphabetically. "ready" gives dispatch and cancel; "delivered" gives an empty list.
    // Every name here must be in orderMoves, since at() throws otherwise.
    for (const char* action :
         {"confirm", "reject", "prepare", "ready", "dispatch", "deliver", "cancel"}) {
        const auto& from = orderMoves.at(action).from;
        if (std::find(from.begin(), from.end(), status) != from.end())
            actions.push_back(action);
    }
    return actions;
}

Json FakeOnlineStore::shown(const Json& order) const
{
    // Works on a copy, so the derived fields never enter the stored order, where they would go out
    // of date at the next step.
    Json answer = order;
    if (!answer.contains("actions"))
        answer["actions"] = actionsFor(order.value("status", ""));
    if (!answer.contains("can_collect"))
        answer["can_collect"] = canCollect(order);
    // A test can set either field on its order to override the derived value. Setting it to null
    // counts as present above, so it is not filled in, and is then removed here: the answer lacks
    // the field altogether.
    for (const char* key : {"actions", "can_collect"})
        if (answer[key].is_null())
            answer.erase(key);
    return answer;
}

FakeAnswer FakeOnlineStore::page(const Json& rows, const RecordedRequest& request) const
{
    return listPage(rows, request, pageSize);
}

FakeAnswer FakeOnlineStore::orderList(const RecordedRequest& request)
{
    const auto status = request.queryItem(QStringLiteral("status"));
    Json rows = Json::array();
    // Without a status in the query every order is listed. The rows carry a summary only, and each
    // stored order must have all six fields, as they are read from a const object.
    for (const Json& order : orders)
        if (!status || order.value("status", "") == status->toStdString())
            rows.push_back({{"id", order["id"]},
                            {"reference", order["reference"]},
                            {"customer_name", order["customer_name"]},
                            {"status", order["status"]},
                            {"payment_status", order["payment_status"]},
                            {"total", order["total"]}});
    return page(rows, request);
}

FakeAnswer FakeOnlineStore::pending(const RecordedRequest&)
{
    const auto count = std::count_if(orders.begin(), orders.end(), [](const Json& order) {
        return order.value("status", "") == "pending";
    });
    return data(200, {{"pending", count}});
}

FakeAnswer FakeOnlineStore::oneOrder(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    // Exactly two segments are wanted, so a longer path such as "online-orders/o-1/confirm" is a
    // 404 on GET.
    const Json* found = segments.size() == 2 ? order(segments[1].toStdString()) : nullptr;
    return found ? data(200, shown(*found)) : FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeOnlineStore::moveOrder(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    Json* found = segments.size() == 3 ? order(segments[1].toStdString()) : nullptr;
    if (!found)
        return FakeAnswer::error(404, "not_found");
    const std::string action = segments[2].toStdString();
    // Handled before the table is searched, since "collect" is not in it and would be refused as
    // an invalid transition.
    if (action == "collect")
        return collect(*found, request);
    const auto move = orderMoves.find(action);
    const std::string status = found->value("status", "");
    // An unknown step and a known step from the wrong status get the same refusal: "prepare" on a
    // pending order fails because it starts only from "confirmed".
    if (move == orderMoves.end() ||
        std::find(move->second.from.begin(), move->second.from.end(), status) ==
            move->second.from.end())
        return FakeAnswer::error(422, "invalid_transition");
    const Json body = BodyFields(request).body();
    // The reason is checked before the status changes, so a refused rejection or cancellation
    // leaves the order as it was.
    if (move->second.to == "rejected" || move->second.to == "cancelled") {
        if (textOf(body, "reason").empty())
            return fieldError("reason", "Say why.");
        (*found)["reason"] = body["reason"];
    }
    (*found)["status"] = move->second.to;
    return data(200, shown(*found));
}

FakeAnswer FakeOnlineStore::collect(Json& order, const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    const std::string id = textOf(body, "id");
    if (id.empty())
        return fieldError("id", "The collection needs an id.");
    // The same collection sent again is taken once.
    if (m_collectionIds.contains(id))
        return data(200, shown(order));
    // Must come after the check for a repeated id: the first collection marks the order paid, so a
    // repeat tested here first would be refused instead of getting its answer again.
    if (!canCollect(order))
        return FakeAnswer::error(422, "not_collectable");
    m_collectionIds.insert(id);
    collections.push_back(body);
    order["payment_status"] = "paid";
    order["sale"] = {{"number", "ON-" + std::to_string(++m_sales)}};
    // Called last, so the callback sees the order already paid and with its sale number. A
    // repeated collection returns earlier and does not call it again.
    if (onCollected)
        onCollected(order, body);
    return data(200, shown(order));
}

FakeAnswer FakeOnlineStore::storeList(const RecordedRequest&)
{
    return data(200, stores);
}

FakeAnswer FakeOnlineStore::saveStore(const RecordedRequest& request)
{
    const QStringList segments = segmentsOf(request);
    const std::string locationId = segments.value(1).toStdString();
    for (Json& row : stores) {
        // Stores are addressed by the id of their location, not by an id of their own.
        if (row["location"].value("id", "") != locationId)
            continue;
        const BodyFields fields(request);
        fields.filledText("slug");
        fields.text("name"); // may be blank
        Json body = fields.body();
        // Recorded before the url is added, so storeSaves holds the fields without the address
        // that the server makes up.
        storeSaves.push_back(body);
        body["url"] = "https://shop.example/" + textOf(body, "slug");
        // Replaces the whole store object: a field left out of this save does not survive from the
        // one before.
        row["store"] = body;
        return data(200, body);
    }
    return FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeOnlineStore::catalogList(const RecordedRequest& request)
{
    const QString search = request.queryItem(QStringLiteral("search")).value_or(QString());
    Json found = Json::array();
    for (const Json& product : m_catalog)
        if (QString::fromStdString(product.value("name", "")).contains(search, Qt::CaseInsensitive))
            found.push_back(product);
    return page(found, request);
}

FakeAnswer FakeOnlineStore::publish(const RecordedRequest& request)
{
    const std::string id = segmentsOf(request).value(1).toStdString();
    const bool published = BodyFields(request).flag("online_published");
    for (Json& product : m_catalog)
        if (product.value("id", "") == id) {
            product["online_published"] = published;
            return data(200, product);
        }
    return FakeAnswer::error(404, "not_found");
}

FakeAnswer FakeOnlineStore::takePhoto(const RecordedRequest& request)
{
    const std::string id = segmentsOf(request).value(1).toStdString();
    // The form is not parsed: the raw body only has to contain a part named "image", and the
    // picture's bytes are not looked at. This is tested before the product is looked up.
    if (!request.body.contains("name=\"image\""))
        return fieldError("image", "Choose a photo.");
    for (Json& product : m_catalog)
        if (product.value("id", "") == id) {
            product["has_image"] = true;
            // One entry for each accepted upload, so a product whose photo is sent twice appears
            // twice.
            photos.push_back(id);
            return data(200, product);
        }
    return FakeAnswer::error(404, "not_found");
}

} // namespace pos::test
