// The buying calls of the back office: suppliers, their statements and payments, what is owed,
// purchase orders with their steps and receipts, and goods sent back.
#pragma once

#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/purchasing_records.h"
#include "pos_app/manager/result_page.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace purchasing_api {

// A supplier as the form sends it: each text null when left empty.
struct SupplierFields {
    std::string name;
    std::string contactName;
    std::string phone;
    std::string email;
    std::string address;
    std::string taxNumber;
    std::int64_t paymentTermsDays = 0;
};

struct SupplierPayment {
    std::string supplierId;
    std::int64_t amount = 0; // minor units
    std::string method;      // "bank", "cash", "card" or "mobile_money"
    std::string reference;   // null when empty
};

// A line bought or sent back: the quantity as typed, the unit cost in minor units.
struct CostLine {
    std::string variantId;
    std::string quantity;
    std::int64_t unitCost = 0;
};

struct NewPurchaseOrder {
    std::optional<std::string> supplierId;
    std::optional<std::string> locationId;
    std::string notes; // null when empty
    std::vector<CostLine> items;
};

// A step of an order past its saving.
enum class OrderStep { order, close, cancel };

// What arrived of one order line, as typed.
struct ArrivedLine {
    std::optional<std::string> variantId;
    std::string orderLineId;
    std::optional<std::string> packSizeId;
    std::string quantity;
};

// Goods received against an order; `closeShort` closes it without the rest.
struct OrderReceipt {
    std::optional<std::string> supplierId;
    std::optional<std::string> locationId;
    std::string orderId;
    bool closeShort = false;
    std::vector<ArrivedLine> items;
};

struct SupplierReturn {
    std::optional<std::string> supplierId;
    std::optional<std::string> locationId;
    std::string reason; // sent also when empty
    std::vector<CostLine> items;
};

// Every supplier, page by page, saying when the reading stopped short.
QCoro::Task<AllPages<Supplier>> suppliers(const ManagerApi& api);
// The same suppliers read for a chooser, each named.
QCoro::Task<AllPages<NamedEntry>> supplierChoices(const ManagerApi& api);
QCoro::Task<> addSupplier(const ManagerApi& api, SupplierFields supplier);
QCoro::Task<> editSupplier(const ManagerApi& api, std::string id, SupplierFields supplier);
QCoro::Task<> archiveSupplier(const ManagerApi& api, std::string id);
QCoro::Task<SupplierStatement> statement(const ManagerApi& api, std::string supplierId);
QCoro::Task<> paySupplier(const ManagerApi& api, SupplierPayment payment);
QCoro::Task<Payables> payables(const ManagerApi& api);

// 100 orders a page.
QCoro::Task<ResultPage<PurchaseOrderRow>> purchaseOrders(const ManagerApi& api, int page = 1);
QCoro::Task<PurchaseOrder> purchaseOrder(const ManagerApi& api, std::string id);
// Saves the order as a draft; the new order's id.
QCoro::Task<std::string> createPurchaseOrder(const ManagerApi& api, NewPurchaseOrder order);
QCoro::Task<> stepOrder(const ManagerApi& api, std::string orderId, OrderStep step);
QCoro::Task<> receiveOrder(const ManagerApi& api, OrderReceipt receipt);
QCoro::Task<> returnGoods(const ManagerApi& api, SupplierReturn goods);

// What the writes send, keys in the server's order.
nlohmann::ordered_json supplierBody(const SupplierFields& supplier);
nlohmann::ordered_json paymentBody(const SupplierPayment& payment);
nlohmann::ordered_json purchaseOrderBody(const NewPurchaseOrder& order);
nlohmann::ordered_json receiptBody(const OrderReceipt& receipt);
nlohmann::ordered_json returnBody(const SupplierReturn& goods);

} // namespace purchasing_api
} // namespace pos::app
