// The stock calls of the back office.
#include "pos_app/manager/stock_client.h"

#include "pos_app/device/text_form.h"
#include "pos_app/manager/catalogue_requests.h"
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"

namespace pos::app::stock_api {
namespace {

using namespace client_calls;

// Turns each stock operation of the back office into one request and a typed result. The path
// helpers and the query or body builders prepare the request, ManagerJson sends it, and the
// client_calls wrappers read the answer, or drop it through ignoringAnswer. No function here is
// itself a coroutine, so paths, queries and bodies are built from the arguments before the task is
// returned. A count is worked by its id: startCount gives it, saveCountLines fills the count, and
// completeCount or cancelCount ends it.
QString countPath(const std::string& id, const QString& step = {})
{
    return ManagerApi::resourcePath(QStringLiteral("stock-counts/"), id, step);
}

// Reads nothing but the id, so startCount does not depend on the rest of the answer; an "id" that
// is missing or no text is a BadRow.
std::string countIdOf(const Json& count)
{
    return pulled::text(count, "id");
}

QString transferPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("transfers/"), id, suffix);
}

// POST "transfers/<id>/<action>" without a body.
QCoro::Task<TransferInfo> transferAction(const ManagerApi& api, const std::string& id,
                                         const QString& action)
{
    // The slash belongs to the suffix, since the path helpers add none: action "send" is passed on
    // as "/send".
    return fromData(ManagerJson::postJson(api, transferPath(id, QLatin1Char('/') + action)),
                    TransferInfo::fromJson);
}

} // namespace

ApiTexts levelsQuery(const LevelsQuery& query, int page)
{
    ApiTexts texts{{QStringLiteral("per_page"), QStringLiteral("200")}};
    // An unset filter is left out rather than sent empty. Place "7" with belowZero gives
    // per_page=200, location_id=7 and negative=1; a default query gives per_page alone before
    // withPage gets it.
    if (query.locationId)
        texts.append({QStringLiteral("location_id"), QString::fromStdString(*query.locationId)});
    if (query.belowZero)
        texts.append({QStringLiteral("negative"), QStringLiteral("1")});
    return withPage(std::move(texts), page);
}

ApiTexts movementsQuery(const std::optional<std::string>& type, int page)
{
    ApiTexts texts{{QStringLiteral("per_page"), QStringLiteral("200")}};
    if (type)
        texts.append({QStringLiteral("type"), QString::fromStdString(*type)});
    return withPage(std::move(texts), page);
}

Json countLinesBody(const std::vector<CountedLine>& lines)
{
    // Starts as an array so that an empty list of lines goes out as [], where a default Json would
    // go out as null.
    Json sent = Json::array();
    // A line left blank is sent too, its "counted" passed through idOrNull, so a variant not yet
    // counted stays apart from one counted as "0".
    for (const CountedLine& line : lines)
        sent.push_back({{"variant_id", line.variantId}, {"counted", idOrNull(line.counted)}});
    return {{"lines", sent}};
}

Json adjustmentBody(const Adjustment& adjustment)
{
    Json items = Json::array();
    // The quantity stays the text it was given as, so "-2.5" reaches the server without passing
    // through a floating-point number.
    for (const AdjustedLine& line : adjustment.items)
        items.push_back({{"variant_id", line.variantId}, {"quantity", line.quantity}});
    return {{"location_id", adjustment.locationId},
            {"reason", adjustment.reason},
            {"note", trimmedOrNull(adjustment.note)},
            {"items", items}};
}

QCoro::Task<std::vector<LowStockRow>> lowStock(const ManagerApi& api)
{
    // Takes no page and gives a plain vector: the one list here that is asked for without
    // per_page.
    return pageRecords<LowStockRow>(ManagerJson::getJson(api, QStringLiteral("stock/low")));
}

QCoro::Task<ResultPage<LevelAtPlace>> levels(const ManagerApi& api, LevelsQuery query, int page)
{
    // The page goes in twice, to the query and to resultPage, and both must be the same number for
    // the result to describe the page that was asked for.
    return resultPage<LevelAtPlace>(
        ManagerJson::getJson(api, QStringLiteral("stock-levels"), levelsQuery(query, page)), page);
}

QCoro::Task<ResultPage<StockMovement>> movements(const ManagerApi& api,
                                                 std::optional<std::string> type, int page)
{
    return resultPage<StockMovement>(
        ManagerJson::getJson(api, QStringLiteral("stock-movements"), movementsQuery(type, page)),
        page);
}

QCoro::Task<ResultPage<StockCountRow>> counts(const ManagerApi& api, int page)
{
    return resultPage<StockCountRow>(
        ManagerJson::getJson(api, QStringLiteral("stock-counts"),
                             withPage({{QStringLiteral("per_page"), QStringLiteral("100")}}, page)),
        page);
}

QCoro::Task<StockCount> count(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, countPath(id)), StockCount::fromJson);
}

QCoro::Task<std::string> startCount(const ManagerApi& api, std::string locationId)
{
    return fromData(ManagerJson::postJson(api, QStringLiteral("stock-counts"),
                                          Json{{"location_id", locationId}}),
                    countIdOf);
}

QCoro::Task<> saveCountLines(const ManagerApi& api, std::string countId,
                             std::vector<CountedLine> lines)
{
    // The answer is not read, so a caller that wants the count as it now stands has to call
    // count() again.
    return ignoringAnswer(ManagerJson::putJson(api, countPath(countId, QStringLiteral("/lines")),
                                               countLinesBody(lines)));
}

QCoro::Task<> completeCount(const ManagerApi& api, std::string countId)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, countPath(countId, QStringLiteral("/complete"))));
}

QCoro::Task<> cancelCount(const ManagerApi& api, std::string countId)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, countPath(countId, QStringLiteral("/cancel"))));
}

QCoro::Task<> adjust(const ManagerApi& api, Adjustment adjustment)
{
    return ignoringAnswer(ManagerJson::postJson(api, QStringLiteral("stock-adjustments"),
                                                adjustmentBody(adjustment)));
}

QCoro::Task<std::string> receive(const ManagerApi& api, GoodsReceipt receipt)
{
    // Stays none for an empty key, so that the request is made without a key instead of with an
    // empty one that separate deliveries would share.
    std::optional<std::string> key;
    if (!receipt.idempotencyKey.empty())
        key = receipt.idempotencyKey;
    // The receipt's "number" is read in its text form, so a JSON number 42 and the text "42" both
    // give "42".
    return fromData(ManagerJson::postJson(api, QStringLiteral("goods-receipts"),
                                          catalogue_requests::goodsReceiptBody(receipt),
                                          std::move(key)),
                    [](const Json& data) { return textForm(pulled::member(data, "number")); });
}

QCoro::Task<ResultPage<TransferInfo>> transfers(const ManagerApi& api,
                                                std::optional<std::string> status, int page)
{
    return resultPage<TransferInfo>(
        ManagerJson::getJson(api, QStringLiteral("transfers"),
                             catalogue_requests::transfersQuery(status, page)),
        page);
}

QCoro::Task<TransferInfo> transfer(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, transferPath(id)), TransferInfo::fromJson);
}

QCoro::Task<TransferInfo> createTransfer(const ManagerApi& api, NewTransfer newTransfer)
{
    // The answer is the whole new transfer, so its id is at hand for sendTransfer without another
    // request.
    return fromData(ManagerJson::postJson(api, QStringLiteral("transfers"),
                                          catalogue_requests::newTransferBody(newTransfer)),
                    TransferInfo::fromJson);
}

QCoro::Task<TransferInfo> sendTransfer(const ManagerApi& api, std::string id)
{
    return transferAction(api, id, QStringLiteral("send"));
}

QCoro::Task<TransferInfo> receiveTransfer(const ManagerApi& api, std::string id)
{
    return transferAction(api, id, QStringLiteral("receive"));
}

QCoro::Task<TransferInfo> cancelTransfer(const ManagerApi& api, std::string id)
{
    return transferAction(api, id, QStringLiteral("cancel"));
}

} // namespace pos::app::stock_api
