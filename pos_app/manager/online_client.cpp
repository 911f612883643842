// The online store calls of the back office.
#include "pos_app/manager/online_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pos::app::online_api {
namespace {

using namespace client_calls;

// Turns typed arguments into back office requests and the answers into records or page results.
// Reads go through ManagerJson and are then decoded by the record types, one page at a time or,
// for the stores, over all pages. Writes build their path and JSON body first and drop the answer,
// so a caller that needs the new state has to read it again. Most functions return the inner task
// directly instead of being coroutines. This page size is shared by the order list and the
// catalogue.
constexpr int perPage = 100;

// An empty text leaves the filter out altogether instead of sending it blank. With "status",
// "pending" and page 2 the query holds per_page=100 and status=pending before withPage adds the
// page.
ApiTexts searched(const char* key, const std::string& text, int page)
{
    ApiTexts query{{QStringLiteral("per_page"), QString::number(perPage)}};
    if (!text.empty())
        query.append({QString::fromLatin1(key), QString::fromStdString(text)});
    return withPage(std::move(query), page);
}

// The suffix brings its own slash; without one the path names the order itself.
QString orderPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("online-orders/"), id, suffix);
}

} // namespace

int pendingCountOf(const Json& answer)
{
    // On an answer that is no object, find gives end(), so null or a list also counts as 0.
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return 0;
    const auto pending = data->find("pending");
    // A number sent as text, such as "3", is no JSON number and counts as 0.
    if (pending == data->end() || !pending->is_number())
        return 0;
    constexpr auto most = std::numeric_limits<int>::max();
    constexpr auto least = std::numeric_limits<int>::min();
    // Unsigned values must be tested first, because is_number_integer is true for them too and a
    // very large one would turn negative when read as int64. 3000000000 gives 2147483647.
    if (pending->is_number_unsigned())
        return pending->get<std::uint64_t>() > std::uint64_t(most)
            ? most
            : int(pending->get<std::uint64_t>());
    // Negative whole numbers arrive here: -3 stays -3, and -3000000000 is raised to int's lowest
    // value.
    if (pending->is_number_integer())
        return int(std::clamp<std::int64_t>(pending->get<std::int64_t>(), least, most));
    // Fractions are dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
    const double value = std::trunc(pending->get<double>());
    // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The limits are compared as doubles before the cast, since casting a double outside int's
    // range is undefined. Infinities end at the limits as well.
    return value >= double(most) ? most : value <= double(least) ? least : int(value);
}

QCoro::Task<int> pendingCount(const ManagerApi& api)
{
    const Json answer = co_await ManagerJson::getJson(api, QStringLiteral("online-orders/pending"));
    co_return pendingCountOf(answer);
}

Json collectionBody(const Collection& collection)
{
    Json body = {{"id", collection.id},
                 {"payments",
                  Json::array({{{"method", collection.method}, {"amount", collection.amount}}})}};
    // Without a tendered amount the key is left out, not sent as null. It stands beside
    // "payments", not inside the payment: an amount of 1500 paid with 2000 gives one payment of
    // 1500 and "tendered" 2000.
    if (collection.tendered)
        body["tendered"] = *collection.tendered;
    return body;
}

// Every key is sent on each save. A blank phone, WhatsApp or about text goes as null instead of
// being omitted, so emptying a field in the form reaches the server.
Json storeBody(const StoreFields& store)
{
    return {{"slug", store.slug},
            {"name", store.name},
            {"country", store.country},
            {"contact_phone", trimmedOrNull(store.contactPhone)},
            {"whatsapp", trimmedOrNull(store.whatsapp)},
            {"about", trimmedOrNull(store.about)},
            {"is_published", store.published},
            {"discount_enabled", store.discountEnabled},
            {"discount_percent", store.discountPercent}};
}

QCoro::Task<ResultPage<OnlineOrder>> orders(const ManagerApi& api,
                                            std::optional<OnlineOrderStatus> status, int page)
{
    // No status becomes an empty word, which `searched` leaves out, so the list covers all orders.
    const std::string word = status ? std::string(wordOf(*status)) : std::string();
    return resultPage<OnlineOrder>(
        ManagerJson::getJson(api, QStringLiteral("online-orders"), searched("status", word, page)),
        page);
}

QCoro::Task<OnlineOrder> order(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, orderPath(id)), OnlineOrder::fromJson);
}

QCoro::Task<> stepOrder(const ManagerApi& api, std::string orderId, std::string action,
                        std::optional<std::string> reason)
{
    // The action is the server's text: one encoded segment, never a path of its own.
    const QString path = ManagerApi::resourcePath(orderPath(orderId, QStringLiteral("/")), action);
    // Without a reason the body is an empty object, not null. Action "cancel" with reason "late"
    // posts {"reason": "late"} to the order's cancel path.
    return ignoringAnswer(ManagerJson::postJson(
        api, path, reason ? Json{{"reason", *reason}} : Json(Json::object())));
}

// No idempotency key is passed, so the protection against a double payment rests on the id in the
// body: a retry must send the same Collection id again.
QCoro::Task<> collect(const ManagerApi& api, std::string orderId, Collection collection)
{
    return ignoringAnswer(ManagerJson::postJson(api, orderPath(orderId, QStringLiteral("/collect")),
                                                collectionBody(collection)));
}

// Takes the client by value and hands it on to the page walk, which spans several requests.
QCoro::Task<AllPages<OnlineStoreRow>> stores(ManagerApi api)
{
    return allRecords<OnlineStoreRow>(everyPage(std::move(api), QStringLiteral("online-stores")));
}

QCoro::Task<> saveStore(const ManagerApi& api, std::string locationId, StoreFields store)
{
    return ignoringAnswer(ManagerJson::putJson(
        api, ManagerApi::resourcePath(QStringLiteral("online-stores/"), locationId),
        storeBody(store)));
}

QCoro::Task<ResultPage<OnlineProduct>> catalog(const ManagerApi& api, std::string search, int page)
{
    return resultPage<OnlineProduct>(ManagerJson::getJson(api, QStringLiteral("online-catalog"),
                                                          searched("search", search, page)),
                                     page);
}

// Sends the wanted state instead of a toggle, so repeating the call asks for the same result.
QCoro::Task<> publish(const ManagerApi& api, std::string productId, bool published)
{
    return ignoringAnswer(ManagerJson::putJson(
        api,
        ManagerApi::resourcePath(QStringLiteral("products/"), productId, QStringLiteral("/online")),
        Json{{"online_published", published}}));
}

QCoro::Task<> sendPhoto(const ManagerApi& api, std::string productId, QByteArray bytes,
                        QString fileName)
{
    return ignoringAnswer(ManagerJson::uploadFile(
        api,
        ManagerApi::resourcePath(QStringLiteral("products/"), productId, QStringLiteral("/image")),
        std::move(bytes), QStringLiteral("image"), std::move(fileName)));
}

} // namespace pos::app::online_api
