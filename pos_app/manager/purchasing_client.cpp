// The buying calls of the back office.
#include "pos_app/manager/purchasing_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"

namespace pos::app::purchasing_api {
namespace {

using namespace client_calls;

// Turns the buying calls into requests and their answers into records. A write builds its JSON
// with one of the body functions, sends it through ManagerJson and drops the answer, except that
// creating an order keeps the new id. A read hands its answer to the record's fromJson, either
// directly or through the paging helpers. The calls are plain functions that pass on a task, so
// path and body are built at the call itself.
QString supplierPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("suppliers/"), id, suffix);
}

const QString suppliersPath = QStringLiteral("suppliers");

// The suffix brings its own leading slash, as the texts of stepName do; without one the path is
// that of the order itself.
QString orderPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("purchase-orders/"), id, suffix);
}

// A default Json is null, so the key stays in the body with a null value. Clearing a supplier's
// phone in an edit thus sends "phone": null instead of leaving the phone out.
Json emptyOrNull(const std::string& text)
{
    return text.empty() ? Json() : Json(text);
}

// Shared by orders and returns, so their lines have the same shape. Starting from an array makes
// no lines an empty list; a default Json would send null.
Json costLines(const std::vector<CostLine>& lines)
{
    Json items = Json::array();
    for (const CostLine& line : lines)
        items.push_back({{"variant_id", line.variantId},
                         {"quantity", line.quantity},
                         {"unit_cost", line.unitCost}});
    return items;
}

// Cancel leaves the switch for the last return, so every path returns a text. With no default
// case, a compiler can warn when a new step is not handled here.
QString stepName(OrderStep step)
{
    switch (step) {
    case OrderStep::order:
        return QStringLiteral("/order");
    case OrderStep::close:
        return QStringLiteral("/close");
    case OrderStep::cancel:
        break;
    }
    return QStringLiteral("/cancel");
}

// An answer without an id does not fail the creation: the caller gets an empty text.
std::string orderIdOf(const Json& order)
{
    return server_object::textFormOrEmpty(order, "id");
}

} // namespace

// Adding and editing share this body, so an edit sends all the fields, not just the changed ones.
// The payment terms have no empty form: left alone they go out as 0.
Json supplierBody(const SupplierFields& supplier)
{
    return {{"name", emptyOrNull(supplier.name)},
            {"contact_name", emptyOrNull(supplier.contactName)},
            {"phone", emptyOrNull(supplier.phone)},
            {"email", emptyOrNull(supplier.email)},
            {"address", emptyOrNull(supplier.address)},
            {"tax_number", emptyOrNull(supplier.taxNumber)},
            {"payment_terms_days", supplier.paymentTermsDays}};
}

// Only the reference turns null when empty; the supplier id and method go out as they stand.
Json paymentBody(const SupplierPayment& payment)
{
    return {{"supplier_id", payment.supplierId},
            {"amount", payment.amount},
            {"method", payment.method},
            {"reference", emptyOrNull(payment.reference)}};
}

Json purchaseOrderBody(const NewPurchaseOrder& order)
{
    return {{"supplier_id", idOrNull(order.supplierId)},
            {"location_id", idOrNull(order.locationId)},
            {"notes", emptyOrNull(order.notes)},
            {"items", costLines(order.items)}};
}

// The order and its lines are named by plain texts, sent even when empty, whereas the supplier,
// location, variant and pack size are optional. "close_short" is sent when false too.
Json receiptBody(const OrderReceipt& receipt)
{
    Json items = Json::array();
    for (const ArrivedLine& line : receipt.items)
        items.push_back({{"variant_id", idOrNull(line.variantId)},
                         {"purchase_order_item_id", line.orderLineId},
                         {"pack_size_id", idOrNull(line.packSizeId)},
                         {"quantity", line.quantity}});
    return {{"supplier_id", idOrNull(receipt.supplierId)},
            {"location_id", idOrNull(receipt.locationId)},
            {"purchase_order_id", receipt.orderId},
            {"close_short", receipt.closeShort},
            {"items", items}};
}

Json returnBody(const SupplierReturn& goods)
{
    return {{"supplier_id", idOrNull(goods.supplierId)},
            {"location_id", idOrNull(goods.locationId)},
            {"reason", goods.reason},
            {"items", costLines(goods.items)}};
}

QCoro::Task<AllPages<Supplier>> suppliers(const ManagerApi& api)
{
    return allRecords<Supplier>(everyPage(api, suppliersPath));
}

// Fetches the same pages as suppliers(); only the record each row is read into differs.
QCoro::Task<AllPages<NamedEntry>> supplierChoices(const ManagerApi& api)
{
    return allRecords<NamedEntry>(everyPage(api, suppliersPath));
}

QCoro::Task<> addSupplier(const ManagerApi& api, SupplierFields supplier)
{
    return ignoringAnswer(ManagerJson::postJson(api, suppliersPath, supplierBody(supplier)));
}

QCoro::Task<> editSupplier(const ManagerApi& api, std::string id, SupplierFields supplier)
{
    return ignoringAnswer(ManagerJson::patchJson(api, supplierPath(id), supplierBody(supplier)));
}

QCoro::Task<> archiveSupplier(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, supplierPath(id)));
}

QCoro::Task<SupplierStatement> statement(const ManagerApi& api, std::string supplierId)
{
    return fromData(
        ManagerJson::getJson(api, supplierPath(supplierId, QStringLiteral("/statement"))),
        SupplierStatement::fromJson);
}

QCoro::Task<> paySupplier(const ManagerApi& api, SupplierPayment payment)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("supplier-payments"), paymentBody(payment)));
}

QCoro::Task<Payables> payables(const ManagerApi& api)
{
    return fromData(ManagerJson::getJson(api, QStringLiteral("payables/ageing")),
                    Payables::fromJson);
}

// The page number is used twice, in the query and for reading the answer, and both must be the
// same.
QCoro::Task<ResultPage<PurchaseOrderRow>> purchaseOrders(const ManagerApi& api, int page)
{
    return resultPage<PurchaseOrderRow>(
        ManagerJson::getJson(api, QStringLiteral("purchase-orders"),
                             withPage({{QStringLiteral("per_page"), QStringLiteral("100")}}, page)),
        page);
}

QCoro::Task<PurchaseOrder> purchaseOrder(const ManagerApi& api, std::string id)
{
    return fromData(ManagerJson::getJson(api, orderPath(id)), PurchaseOrder::fromJson);
}

QCoro::Task<std::string> createPurchaseOrder(const ManagerApi& api, NewPurchaseOrder order)
{
    return fromData(
        ManagerJson::postJson(api, QStringLiteral("purchase-orders"), purchaseOrderBody(order)),
        orderIdOf);
}

// The step lies wholly in the path, such as "/close" after the order's id; no body is passed.
QCoro::Task<> stepOrder(const ManagerApi& api, std::string orderId, OrderStep step)
{
    return ignoringAnswer(ManagerJson::postJson(api, orderPath(orderId, stepName(step))));
}

// Receipts are posted to their own collection, not under the order's path, so the
// "purchase_order_id" in the body is what ties them to the order.
QCoro::Task<> receiveOrder(const ManagerApi& api, OrderReceipt receipt)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("goods-receipts"), receiptBody(receipt)));
}

QCoro::Task<> returnGoods(const ManagerApi& api, SupplierReturn goods)
{
    return ignoringAnswer(
        ManagerJson::postJson(api, QStringLiteral("supplier-returns"), returnBody(goods)));
}

} // namespace pos::app::purchasing_api
