// The low-stock list and the writes that count once.
#include "tests/support/fake_stock.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"

namespace pos::test {
namespace {

// Lists variants whose stock is below their reorder level, and puts a layer over stock writes that
// answers a repeated request without running it again. The list is worked out from the catalogue's
// products, locations and stock at each call, unless a test has set the answer. The write layer
// wraps handlers that other fakes have installed, so those must be on the server before this
// object is built. The handlers keep `this`, and the catalogue is held by reference, so both must
// outlive the requests.
const Json* variantAndProduct(const Json& products, const std::string& variantId,
                              const Json** product)
{
    for (const Json& row : products)
        for (const Json& variant : row["variants"])
            if (variant.value("id", "") == variantId) {
                *product = &row;
                // Both pointers lead into the catalogue's products and hold only until that list
                // changes.
                return &variant;
            }
    return nullptr;
}

std::string placeName(const Json& locations, const std::string& id)
{
    for (const Json& place : locations)
        if (place.value("id", "") == id)
            return place.value("name", "");
    // A location that is not in the list is shown by its id.
    return id;
}

} // namespace

FakeStock::FakeStock(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/,
                     const FakeCatalogue& catalogue)
    : m_catalogue(catalogue)
{
    server.on("GET", QStringLiteral("stock/low"),
              [this](const RecordedRequest&) { return lowStock(); });
    for (const QString& path : {QStringLiteral("goods-receipts"), QStringLiteral("transfers"),
                                QStringLiteral("transfers/*"), QStringLiteral("supplier-returns")})
        countOnce(server, "POST", path);
}

void FakeStock::countOnce(FakeBusinessServer& server, const QByteArray& method, const QString& path)
{
    FakeBusinessServer::Route route = server.route(method, path);
    if (!route)
        return; // a write whose fake is not installed
    server.on(method, path,
              [this, route](const RecordedRequest& request) { return write(route, request); });
}

FakeAnswer FakeStock::lowStock() const
{
    // A set answer is the complete body; it is not wrapped in "data".
    if (lowStockAnswer)
        return FakeAnswer::json(200, *lowStockAnswer);
    Json rows = Json::array();
    for (const ReorderLevel& entry : reorderLevels) {
        const Json* product = nullptr;
        const Json* variant = variantAndProduct(m_catalogue.products, entry.variantId, &product);
        if (!variant)
            continue;
        const std::string onHand = m_catalogue.stockOf(entry.variantId, entry.locationId);
        // Compared as numbers, since as text "9" would come after "10". Stock equal to the level
        // is not low: with a level of 5, 5 is left out and 4.5 is listed.
        if (core::Decimal::parse(onHand).compareTo(core::Decimal::parse(entry.level)) >= 0)
            continue;
        rows.push_back({{"name", variantLabel(*product, *variant)},
                        {"location", placeName(m_catalogue.locations, entry.locationId)},
                        {"reorder_level", entry.level},
                        {"on_hand", onHand}});
    }
    return FakeAnswer::json(200, {{"data", rows}});
}

FakeAnswer FakeStock::write(const FakeBusinessServer::Route& route, const RecordedRequest& request)
{
    const auto key = request.header("Idempotency-Key");
    // The path is part of the key, so the same key sent to another path is a separate write.
    const std::string seen = request.path.toStdString() + " " + key.value_or("").toStdString();
    const auto first = m_answered.find(seen);
    FakeAnswer answer = FakeAnswer::empty(500);
    if (key && first != m_answered.end()) {
        // Other content under a key already used is another write: refused, not recorded.
        if (first->second.body != request.body)
            return FakeAnswer::error(422, "idempotency_conflict");
        ++repeatsAnswered;
        answer = first->second.answer;
    } else {
        // Without a key the write runs each time and nothing is remembered. With one, whatever the
        // handler answers is recorded, refusals included, and a repeat gets the same.
        answer = route(request);
        if (key)
            m_answered.insert_or_assign(seen, Answered{request.body, answer});
    }
    // Comes after the write and its recording: the work is done and only the answer is lost, so a
    // retry with the same key gets the recorded answer once answers are no longer dropped.
    if (dropAnswers)
        return FakeAnswer::drop();
    // The recorded copy was made earlier, so holding this answer does not mark the one a repeat
    // will get.
    if (holdAnswers)
        answer.held();
    return answer;
}

} // namespace pos::test
