// The online store's endpoints of the fake business server: its orders with the steps each
// status allows and their payments on delivery, the locations' stores, and the catalogue the
// store shows, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pos::test {

// Installs its routes beside the back office, whose manager tokens it takes; every route wants
// a live one. Tests set the members before the calls and read them afterwards.
class FakeOnlineStore {
public:
    FakeOnlineStore(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    // Each with "id", "reference", "customer_name", "status", "payment_status", "total" and
    // the order's other facts; "actions" and "can_collect" are sent as its status allows, and
    // "sale" once it was paid. An order may carry its own "actions" or "can_collect", which
    // are then sent as they are (null: the key is left out).
    Json orders = Json::array();
    // Each {"location": {"id", "name"}, "store": object or null}.
    Json stores = Json::array();
    std::vector<Json> storeSaves;    // the bodies of the store saves, in order
    std::vector<Json> collections;   // the collections taken, each "id" once
    std::vector<std::string> photos; // the ids of the products a photo was sent for
    std::size_t pageSize = 25;       // when the request names no "per_page"
    // Told every order paid on collection, with the collection's body, once.
    std::function<void(const Json& order, const Json& collection)> onCollected;

    // A product of the online catalogue ("id", "name", "price", "has_image", "is_active",
    // "online_published"), with the routes that publish it and take its photo.
    void addProduct(Json product);
    const Json& catalog() const { return m_catalog; }
    Json* order(const std::string& id);

    // The steps the server allows an order in `status`, in the order they are offered.
    static std::vector<std::string> actionsFor(const std::string& status);

private:
    using Handler = FakeAnswer (FakeOnlineStore::*)(const RecordedRequest&);

    void on(const QByteArray& method, const QString& path, Handler handler);
    FakeAnswer orderList(const RecordedRequest& request);
    FakeAnswer pending(const RecordedRequest& request);
    FakeAnswer oneOrder(const RecordedRequest& request);
    FakeAnswer moveOrder(const RecordedRequest& request);
    FakeAnswer collect(Json& order, const RecordedRequest& request);
    FakeAnswer storeList(const RecordedRequest& request);
    FakeAnswer saveStore(const RecordedRequest& request);
    FakeAnswer catalogList(const RecordedRequest& request);
    FakeAnswer publish(const RecordedRequest& request);
    FakeAnswer takePhoto(const RecordedRequest& request);
    Json shown(const Json& order) const;
    FakeAnswer page(const Json& rows, const RecordedRequest& request) const;

    FakeBusinessServer& m_server;
    Json m_catalog = Json::array();
    std::set<std::string> m_collectionIds;
    int m_sales = 0;
};

} // namespace pos::test
