// The online store calls of the back office: the orders and their steps, the payment taken on
// delivery, each location's store and the products published online.
#pragma once

#include "pos_app/manager/online_records.h"
#include "pos_app/manager/result_page.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace online_api {

// One payment of the whole total on delivery, under the record id that makes a retry count
// once; for cash what was tendered.
struct Collection {
    std::string id;
    std::string method; // "cash", "card" or "mobile_money"
    std::int64_t amount = 0;
    std::optional<std::int64_t> tendered;
};

// A store as the form sends it: each text as typed.
struct StoreFields {
    std::string slug; // lower-cased
    std::string name;
    std::string country;      // upper-cased
    std::string contactPhone; // null when blank
    std::string whatsapp;     // null when blank
    std::string about;        // null when blank
    bool published = false;
    bool discountEnabled = false;
    std::string discountPercent; // "0" when blank
};

// 100 orders a page, of one status or of all (none).
QCoro::Task<ResultPage<OnlineOrder>> orders(const ManagerApi& api,
                                            std::optional<OnlineOrderStatus> status, int page = 1);
QCoro::Task<OnlineOrder> order(const ManagerApi& api, std::string id);
// The server's action on the order, one path segment whatever its text; the reason when the
// step asks for one.
QCoro::Task<> stepOrder(const ManagerApi& api, std::string orderId, std::string action,
                        std::optional<std::string> reason);
QCoro::Task<> collect(const ManagerApi& api, std::string orderId, Collection collection);

// Every page of the locations' online stores.
QCoro::Task<AllPages<OnlineStoreRow>> stores(ManagerApi api);
QCoro::Task<> saveStore(const ManagerApi& api, std::string locationId, StoreFields store);

// 100 products a page, those matching the search when it is not empty.
QCoro::Task<ResultPage<OnlineProduct>> catalog(const ManagerApi& api, std::string search,
                                               int page = 1);
QCoro::Task<> publish(const ManagerApi& api, std::string productId, bool published);
// The product's photo, sent as the part "image" under its file name.
QCoro::Task<> sendPhoto(const ManagerApi& api, std::string productId, QByteArray bytes,
                        QString fileName);

// How many online orders wait for the business; 0 when the answer holds no number for it.
QCoro::Task<int> pendingCount(const ManagerApi& api);
// "data"."pending" of the answer as a whole number within int's range; 0 when it is missing or
// not a number.
int pendingCountOf(const nlohmann::ordered_json& answer);

// What the writes send, keys in the server's order.
nlohmann::ordered_json collectionBody(const Collection& collection);
nlohmann::ordered_json storeBody(const StoreFields& store);

} // namespace online_api
} // namespace pos::app
