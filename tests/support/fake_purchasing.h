// The purchasing endpoints of the fake business server: suppliers written and archived, their
// statements, purchase orders with their steps and receipts, returns, payments and the ageing
// of what is owed, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

#include <QDate>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace pos::test {

// Installs its routes beside the catalogue, whose suppliers, products and locations it uses and
// whose goods receipts it takes over for those against an order (install it after the
// catalogue and before FakeStock, which makes its writes count once). A receipt bills the
// supplier at each line's unit cost; a payment and a return reduce what is owed.
class FakePurchasing {
public:
    FakePurchasing(FakeBusinessServer& server, const FakeBackOffice& backOffice,
                   FakeCatalogue& catalogue);

    // Orders as the server sends them, each with "items" whose quantities are decimal text.
    Json orders = Json::array();
    // Bills, payments and returns by supplier id: {"number", "date", "type", "debit", "credit"}.
    std::map<std::string, Json> ledgers;
    Json archived = Json::array();
    Json payments = Json::array(); // the bodies received
    Json returns = Json::array();  // the bodies received
    // The day the entries are dated and the ageing counts from.
    QDate today = QDate::currentDate();

    // Adds an order of `lines` ({"variant_id", "quantity", "unit_cost"}) in `status` "draft",
    // and gives it.
    Json& addOrder(const std::string& supplierId, const std::string& locationId, const Json& lines);
    // An entry on the supplier's account, dated `date`, after those of the same day or before
    // so the account runs by date; numbered as its type is unless `number` is given.
    void addEntry(const std::string& supplierId, const std::string& type, std::int64_t debit,
                  std::int64_t credit, const QDate& date, const std::string& number = {});
    // What is owed to the supplier now: every debit less every credit.
    std::int64_t balanceOf(const std::string& supplierId) const;

private:
    using Handler = FakeAnswer (FakePurchasing::*)(const RecordedRequest&);
    void on(FakeBusinessServer& server, const QByteArray& method, const QString& path,
            Handler handler);
    FakeAnswer addSupplier(const RecordedRequest& request);
    FakeAnswer supplier(const RecordedRequest& request);
    FakeAnswer statement(const std::string& supplierId);
    FakeAnswer orderList(const RecordedRequest& request);
    FakeAnswer order(const RecordedRequest& request);
    FakeAnswer createOrder(const RecordedRequest& request);
    FakeAnswer receive(const RecordedRequest& request);
    FakeAnswer receiveWithoutOrder(const RecordedRequest& request);
    FakeAnswer pay(const RecordedRequest& request);
    FakeAnswer giveBack(const RecordedRequest& request);
    FakeAnswer ageing() const;
    Json* supplierById(const std::string& id);
    std::string nextId(const char* prefix);

    FakeCatalogue& m_catalogue;
    FakeBusinessServer::Route m_otherReceipts;
    int m_made = 0;
};

} // namespace pos::test
