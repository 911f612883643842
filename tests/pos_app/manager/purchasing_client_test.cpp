// The buying calls on loopback: what each sends, in the server's key order, and what each
// reading makes of money, quantities, statuses and a broken or hostile answer.
#include "pos_app/manager/purchasing_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

#include <limits>

namespace pos::test {
namespace {

namespace purchasing_api = app::purchasing_api;
using app::PurchaseOrderStatus;

// Calls each purchasing function for suppliers, payments, orders, receipts and returns against
// canned answers, checking the exact request and the record read back. These constants are the
// valid replies, which the fixture's constructor installs per route and the reading tests copy
// before changing a key. Ids and numbers may arrive as text or as numbers, but money has to be an
// integer within 64 bits or the read throws. The last test replaces the supplier route to show
// that reading pages stops at a limit and reports it. The numeric email in this row is deliberate.
const Json supplierRow = {
    {"id", "s-1"}, {"name", "Acme"}, {"phone", "555"}, {"email", 7}, {"payment_terms_days", 14}};
// The two entries cover both sides of the account: a bill of 2000 on the debit side, then 500 on
// the credit side, leaving 1500, the closing balance. The second has no date and a type the client
// does not know.
const Json statement = {
    {"supplier", supplierRow},
    {"closing_balance", 1500},
    {"entries",
     {{{"number", 12},
       {"date", "2024-03-05"},
       {"type", "bill"},
       {"debit", 2000},
       {"balance", 2000}},
      {{"number", "P-1"}, {"type", "refund"}, {"credit", 500}, {"balance", 1500}}}}};
// Quantities come as text in one place and as a number in another, and both must read. The figures
// agree: 24 ordered, 10 received, 14 outstanding.
const Json orderDetail = {{"status", "partially_received"},
                          {"number", "PO-3"},
                          {"supplier_id", "s-1"},
                          {"location_id", nullptr},
                          {"items",
                           {{{"id", "li-1"},
                             {"label", "Tea"},
                             {"base_quantity", "24.000"},
                             {"received_base_quantity", 10},
                             {"outstanding_base_quantity", "14"},
                             {"unit_cost", 250},
                             {"variant_id", "v-1"},
                             {"pack_size_id", nullptr}}}}};
// The list row is much smaller than the detail record and gives its number as a number, where the
// detail has the text "PO-3".
const Json orderRow = {
    {"id", "p-1"}, {"number", 3}, {"supplier_name", "Acme"}, {"status", "draft"}};

// Holds the answers for the supplier, payment, order, receipt and return routes, so a test changes
// only the reply it is about.
class PurchasingClientTest : public SignedInManager {
protected:
    PurchasingClientTest()
    {
        answer("GET", "suppliers", {{"data", {supplierRow}}});
        answer("POST", "suppliers", {{"data", supplierRow}});
        answer("PATCH", "suppliers/*", {{"data", supplierRow}});
        // Archiving answers with null data, so the call must not expect a record back.
        answer("DELETE", "suppliers/*", {{"data", nullptr}});
        answer("GET", "suppliers/*", {{"data", statement}});
        answer("POST", "supplier-payments", {{"data", Json::object()}});
        // The supplier's id is the number 5 here, to check that it is read into a text id.
        answer("GET", "payables/ageing",
               {{"data",
                 {{"totals", {{"total", 900}, {"not_due", 100}}},
                  {"suppliers",
                   {{{"supplier_id", 5}, {"name", "Acme"}, {"total", 900}, {"not_due", 100}}}}}}});
        answer("GET", "purchase-orders", {{"data", {orderRow}}});
        answer("GET", "purchase-orders/*", {{"data", orderDetail}});
        // Creating an order answers with little more than an id, which is all the call returns.
        answer("POST", "purchase-orders", {{"data", {{"id", "p-9"}}}});
        answer("POST", "purchase-orders/*", {{"data", orderDetail}});
        answer("POST", "goods-receipts", {{"data", Json::object()}});
        answer("POST", "supplier-returns", {{"data", Json::object()}});
    }

    // Takes a copy of the body into the handler, which outlives this call and answers every later
    // request on the route.
    void answer(const char* method, const char* path, Json body)
    {
        server.on(method, QString::fromLatin1(path),
                  [body](const RecordedRequest&) { return FakeAnswer::json(200, body); });
    }
};

TEST_F(PurchasingClientTest, EachCallSendsItsQueryAndBodyInTheServersOrder)
{
    // Contact name, email and tax number are empty on purpose, so the same fields show the change
    // from empty text to null in both the add and the edit request.
    const purchasing_api::SupplierFields acme{"Acme", "", "555", "", "1 Road", "", 30};
    const std::vector<RequestCase> cases{
        {"every supplier, from page 1", [&] { awaitTask(purchasing_api::suppliers(api)); },
         "GET suppliers?page=1 "},
        {"a new supplier: empty texts null",
         [&] { awaitTask(purchasing_api::addSupplier(api, acme)); },
         R"(POST suppliers? {"name":"Acme","contact_name":null,"phone":"555","email":null,"address":"1 Road","tax_number":null,"payment_terms_days":30})"},
        {"a supplier changed by its one-segment id",
         [&] { awaitTask(purchasing_api::editSupplier(api, "s/1", acme)); },
         R"(PATCH suppliers/s%2F1? {"name":"Acme","contact_name":null,"phone":"555","email":null,"address":"1 Road","tax_number":null,"payment_terms_days":30})"},
        {"a supplier archived", [&] { awaitTask(purchasing_api::archiveSupplier(api, "s-1")); },
         "DELETE suppliers/s-1? "},
        {"a statement", [&] { awaitTask(purchasing_api::statement(api, "s-1")); },
         "GET suppliers/s-1/statement? "},
        {"a payment: an empty reference null",
         [&] {
             // The amount is an integer and is sent unchanged, while the empty reference becomes
             // null and is not dropped.
             awaitTask(purchasing_api::paySupplier(api, {"s-1", 1250, "bank", ""}));
         },
         R"(POST supplier-payments? {"supplier_id":"s-1","amount":1250,"method":"bank","reference":null})"},
        {"what is owed", [&] { awaitTask(purchasing_api::payables(api)); },
         "GET payables/ageing? "},
        {"the orders, page 2", [&] { awaitTask(purchasing_api::purchaseOrders(api, 2)); },
         "GET purchase-orders?per_page=100&page=2 "},
        {"an order", [&] { awaitTask(purchasing_api::purchaseOrder(api, "p-1")); },
         "GET purchase-orders/p-1? "},
        {"a new order: no place null, an empty note null",
         [&] {
             // Checks the returned id along with the request. The quantity "2.5" stays text so
             // that no floating-point rounding can touch it.
             EXPECT_EQ(awaitTask(purchasing_api::createPurchaseOrder(
                           api, {std::string("s-1"), std::nullopt, "", {{"v-1", "2.5", 990}}})),
                       "p-9");
         },
         R"(POST purchase-orders? {"supplier_id":"s-1","location_id":null,"notes":null,"items":[{"variant_id":"v-1","quantity":"2.5","unit_cost":990}]})"},
        {"an order sent",
         [&] {
             // A step is named by the last path segment alone, and these requests carry no body,
             // hence the space at the end of the expected text.
             awaitTask(purchasing_api::stepOrder(api, "p-1", purchasing_api::OrderStep::order));
         },
         "POST purchase-orders/p-1/order? "},
        {"an order closed short",
         [&] {
             awaitTask(purchasing_api::stepOrder(api, "p-1", purchasing_api::OrderStep::close));
         },
         "POST purchase-orders/p-1/close? "},
        {"an order cancelled",
         [&] {
             awaitTask(purchasing_api::stepOrder(api, "p-1", purchasing_api::OrderStep::cancel));
         },
         "POST purchase-orders/p-1/cancel? "},
        {"what arrived of an order",
         [&] {
             // The line names both the variant and the order item it fulfils. The pack size is
             // absent and goes out as null, and true is the flag that closes the order short.
             awaitTask(purchasing_api::receiveOrder(
                 api,
                 {std::string("s-1"),
                  std::string("l-1"),
                  "p-1",
                  true,
                  {{std::string("v-1"), "li-1", std::nullopt, "10"}}}));
         },
         R"(POST goods-receipts? {"supplier_id":"s-1","location_id":"l-1","purchase_order_id":"p-1","close_short":true,"items":[{"variant_id":"v-1","purchase_order_item_id":"li-1","pack_size_id":null,"quantity":"10"}]})"},
        {"goods sent back: the reason sent also when empty",
         [&] {
             // Unlike the notes of an order or the reference of a payment, an empty reason stays
             // an empty text and is not turned into null.
             awaitTask(purchasing_api::returnGoods(
                 api, {std::string("s-1"), std::string("l-1"), "", {{"v-1", "1", 250}}}));
         },
         R"(POST supplier-returns? {"supplier_id":"s-1","location_id":"l-1","reason":"","items":[{"variant_id":"v-1","quantity":"1","unit_cost":250}]})"},
    };
    expectRequests(cases);
}

TEST_F(PurchasingClientTest, RecordsReadMoneyQuantitiesAndStatuses)
{
    const auto suppliers = awaitTask(purchasing_api::suppliers(api));
    ASSERT_EQ(suppliers.items.size(), 1u);
    // The plain answer carries no page information, so one page is taken as the complete list.
    EXPECT_FALSE(suppliers.cutShort);
    EXPECT_EQ(suppliers.items[0].phone, "555");
    EXPECT_FALSE(suppliers.items[0].email) << "a contact fact that is no text is left out";
    EXPECT_EQ(suppliers.items[0].paymentTermsDays, 14);

    const auto account = awaitTask(purchasing_api::statement(api, "s-1"));
    // Taken from the closing balance the server sends.
    EXPECT_EQ(account.owed, 1500);
    ASSERT_EQ(account.entries.size(), 2u);
    // The first entry's number is the JSON number 12 and must come out as text, like the "P-1" of
    // the second.
    EXPECT_EQ(account.entries[0].number, "12");
    EXPECT_EQ(account.entries[0].kind, app::SupplierEntryKind::bill);
    // "refund" is not a type the client recognises, so the entry is kept as other instead of
    // failing the whole statement.
    EXPECT_EQ(account.entries[1].kind, app::SupplierEntryKind::other);
    // The second entry has only a credit, and its 500 becomes the amount.
    EXPECT_EQ(account.entries[1].amount, 500);

    const auto owed = awaitTask(purchasing_api::payables(api));
    ASSERT_EQ(owed.suppliers.size(), 1u);
    // The id was sent as the number 5; it has to be text to fit the calls that take a supplier id.
    EXPECT_EQ(owed.suppliers[0].supplierId, "5");
    EXPECT_EQ(owed.totals.notDue, 100);

    const auto order = awaitTask(purchasing_api::purchaseOrder(api, "p-1"));
    // The order is partially received, so more goods may still arrive against it.
    EXPECT_TRUE(order.status.takesDeliveries());
    EXPECT_EQ(order.supplierId, "s-1");
    // A null location reads as no location, not as an empty id.
    EXPECT_FALSE(order.locationId);
    ASSERT_EQ(order.lines.size(), 1u);
    // 10 was sent as a number and 14 as text; both become the same decimal type.
    EXPECT_EQ(order.lines[0].received, core::Decimal::parse("10"));
    EXPECT_EQ(order.lines[0].outstanding, core::Decimal::parse("14"));
    EXPECT_EQ(order.lines[0].unitCost, 250);
    EXPECT_FALSE(order.lines[0].packSizeId);

    // Covers the statuses the detail sample does not have. An unknown one, on_hold, falls back to
    // cancelled, like an order that is over.
    for (const auto& [sent, status] : {std::pair{"draft", PurchaseOrderStatus::draft},
                                       std::pair{"ordered", PurchaseOrderStatus::ordered},
                                       std::pair{"received", PurchaseOrderStatus::received},
                                       std::pair{"closed", PurchaseOrderStatus::closed},
                                       std::pair{"cancelled", PurchaseOrderStatus::cancelled},
                                       std::pair{"on_hold", PurchaseOrderStatus::cancelled}}) {
        SCOPED_TRACE(sent);
        Json row = orderRow;
        row["status"] = sent;
        // Serves the changed row once, then the route goes back to the fixture's answer, so each
        // pass must install its own row.
        server.fault(FakeAnswer::json(200, {{"data", {row}}}), QStringLiteral("purchase-orders"),
                     1);
        const auto read = awaitTask(purchasing_api::purchaseOrders(api));
        ASSERT_EQ(read.items.size(), 1u);
        EXPECT_EQ(read.items[0].status.status, status);
    }
}

TEST_F(PurchasingClientTest, FiguresThatDoNotReadFailTheRead)
{
    // Changes one key of the first entry in a copy, so the shared statement stays valid for the
    // other cases.
    const auto statementWith = [](const char* key, const Json& figure) {
        Json broken = statement;
        broken["entries"][0][key] = figure;
        return broken;
    };
    const std::vector<std::pair<const char*, Json>> broken{
        {"a balance that is text", statementWith("balance", "2000")},
        {"no balance", statementWith("balance", nullptr)},
        {"a debit past 64 bits", statementWith("debit", 1e30)},
        // Each figure holds, their sum does not.
        {"debit plus credit past 64 bits",
         [&] {
             // The debit is the largest signed 64-bit value, 9223372036854775807, and the credit
             // is 1. Each reads on its own, so only a checked addition can refuse the entry.
             Json both = statementWith("debit", std::numeric_limits<std::int64_t>::max());
             both["entries"][0]["credit"] = 1;
             return both;
         }()},
    };
    for (const auto& [name, body] : broken) {
        SCOPED_TRACE(name);
        server.fault(FakeAnswer::json(200, {{"data", body}}),
                     QStringLiteral("suppliers/s-1/statement"), 1);
        // A broken figure in one entry fails the whole statement, so no partial account is
        // returned.
        EXPECT_THROW(awaitTask(purchasing_api::statement(api, "s-1")), core::TypeError);
    }
    Json cost = orderDetail;
    // Unit cost is money and must be an integer, unlike the quantities beside it, which may be
    // text.
    cost["items"][0]["unit_cost"] = "2.50";
    server.fault(FakeAnswer::json(200, {{"data", cost}}), QStringLiteral("purchase-orders/p-1"), 1);
    EXPECT_THROW(awaitTask(purchasing_api::purchaseOrder(api, "p-1")), core::TypeError);
    // The total is the text "900" where an integer is required.
    Json owed = {{"totals", {{"total", "900"}, {"not_due", 0}}}};
    server.fault(FakeAnswer::json(200, {{"data", owed}}), QStringLiteral("payables/ageing"), 1);
    EXPECT_THROW(awaitTask(purchasing_api::payables(api)), core::TypeError);
}

TEST_F(PurchasingClientTest, HostileAnswersReadOrFailPlainly)
{
    // One record, one statement and two lists are tried, each with spoiled answers derived from
    // its own valid sample.
    expectHostileAnswersHeld(server, QStringLiteral("purchase-orders/p-1"),
                             hostileRecordAnswers(orderDetail, "number", "items"),
                             [&] { awaitTask(purchasing_api::purchaseOrder(api, "p-1")); });
    expectHostileAnswersHeld(server, QStringLiteral("suppliers/s-1/statement"),
                             hostileRecordAnswers(statement, "period", "supplier"),
                             [&] { awaitTask(purchasing_api::statement(api, "s-1")); });
    expectHostileAnswersHeld(server, QStringLiteral("purchase-orders"),
                             hostileListAnswers(orderRow),
                             [&] { awaitTask(purchasing_api::purchaseOrders(api)); });
    expectHostileAnswersHeld(server, QStringLiteral("suppliers"), hostileListAnswers(supplierRow),
                             [&] { awaitTask(purchasing_api::suppliers(api)); });
}

TEST_F(PurchasingClientTest, SuppliersReadEveryPageAndSayWhenTheyStopShort)
{
    // Takes the place of the single-page answer from the constructor. Each page holds one supplier
    // whose id contains the page number, and a request that names no page counts as page 1.
    server.on("GET", QStringLiteral("suppliers"), [](const RecordedRequest& r) {
        const int page = r.queryItem(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
        return FakeAnswer::json(200,
                                {{"data", {{{"id", "s-" + std::to_string(page)}}}},
                                 {"meta", {{"current_page", page}, {"last_page", 1000}}}});
    });
    const auto endless = awaitTask(purchasing_api::suppliers(api));
    // The caller must be able to tell a shortened list from a complete one, which is why reaching
    // the limit sets this flag and does not throw.
    EXPECT_TRUE(endless.cutShort);
    // With one supplier per page the number of items equals the number of pages read, so this
    // shows that reading stopped exactly at the limit and kept what it had.
    EXPECT_EQ(endless.items.size(), std::size_t(app::ManagerApi::maxPages));
}

} // namespace
} // namespace pos::test
