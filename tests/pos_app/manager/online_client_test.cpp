// The online store calls on loopback: what each sends, in the server's key order, and what each
// reading makes of money, yes/no facts, statuses and a broken or hostile answer.
#include "pos_app/manager/online_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

namespace online_api = app::online_api;
using app::OnlineOrderStatus;

// Calls each online store function against canned answers on loopback and checks the request it
// sends and the record it builds from the reply. The sample rows here are the valid answers,
// installed for every route by the fixture's constructor. Request tests compare method, path,
// query and body as one text, so key order counts. Reading tests copy a sample, spoil or change
// one key and have the server give that copy in place of the usual answer. Figures that cannot be
// read must fail the whole read, while unclear yes/no facts count as no.
const Json orderRecord = {{"id", "o-1"},
                          {"reference", "W-12"},
                          {"customer_name", "Ada"},
                          {"status", "out_for_delivery"},
                          {"payment_status", "paid"},
                          {"total", 2150},
                          {"items",
                           {{{"product_name", "Tea"},
                             {"variant_name", nullptr},
                             {"quantity", "2"},
                             {"line_total", 900}}}},
                          {"actions", {"deliver", "cancel"}},
                          {"can_collect", true},
                          {"sale", {{"number", 41}}}};
// The null discount_enabled and the numeric discount_percent are deliberate: the first must read
// as off, the second as the text "5".
const Json storeRow = {{"location", {{"id", "l-1"}, {"name", "Main"}}},
                       {"store",
                        {{"slug", "main"},
                         {"is_published", true},
                         {"discount_enabled", nullptr},
                         {"discount_percent", 5}}}};
// online_published is the number 1 and not true, to show that only a JSON true counts as yes.
const Json productRow = {
    {"id", "p-1"}, {"name", "Tea"}, {"price", 350}, {"is_active", false}, {"online_published", 1}};

// Supplies an answer for each route the tests call, so a test overrides only the answer it is
// about.
class OnlineClientTest : public SignedInManager {
protected:
    OnlineClientTest()
    {
        answer("GET", "online-orders", {{"data", {orderRecord}}});
        // A star stands for the rest of the path, so this one answer serves a single order under
        // any id.
        answer("GET", "online-orders/*", {{"data", orderRecord}});
        answer("POST", "online-orders/*", {{"data", orderRecord}});
        // The second row has a location but no store, which must read as an empty store and not as
        // an error.
        answer("GET", "online-stores", {{"data", {storeRow, {{"location", {{"id", "l-2"}}}}}}});
        answer("PUT", "online-stores/*", {{"data", storeRow}});
        answer("GET", "online-catalog", {{"data", {productRow}}});
        answer("PUT", "products/*", {{"data", productRow}});
        answer("POST", "products/*", {{"data", productRow}});
    }

    // The body is captured by value, since the handler runs later, when a request arrives and the
    // argument is long gone.
    void answer(const char* method, const char* path, Json body)
    {
        server.on(method, QString::fromLatin1(path),
                  [body](const RecordedRequest&) { return FakeAnswer::json(200, body); });
    }
};

TEST_F(OnlineClientTest, EachCallSendsItsQueryAndBodyInTheServersOrder)
{
    // An expected text is the method, the path, a question mark with the query, a space and then
    // the body. The question mark and the space remain when query or body is empty.
    const std::vector<RequestCase> cases{
        {"orders of every status", [&] { awaitTask(online_api::orders(api, std::nullopt)); },
         "GET online-orders?per_page=100 "},
        {"orders of one status, page 2",
         [&] { awaitTask(online_api::orders(api, OnlineOrderStatus::pending, 2)); },
         "GET online-orders?per_page=100&status=pending&page=2 "},
        {"an order id is one segment", [&] { awaitTask(online_api::order(api, "o/1")); },
         "GET online-orders/o%2F1? "},
        {"a step without a reason sends an empty object",
         [&] { awaitTask(online_api::stepOrder(api, "o-1", "deliver", std::nullopt)); },
         "POST online-orders/o-1/deliver? {}"},
        {"the server's action stays one segment",
         [&] { awaitTask(online_api::stepOrder(api, "o-1", "../void", std::string("no stock"))); },
         R"(POST online-orders/o-1/..%2Fvoid? {"reason":"no stock"})"},
        {"cash on delivery with what was tendered",
         [&] {
             // The amount due is 2150 and the customer hands over 3000. The amount goes inside the
             // payment, the tendered sum beside the payments list.
             awaitTask(online_api::collect(api, "o-1", {"k-1", "cash", 2150, 3000}));
         },
         R"(POST online-orders/o-1/collect? {"id":"k-1","payments":[{"method":"cash","amount":2150}],"tendered":3000})"},
        {"a card on delivery tenders nothing",
         [&] {
             // With no tendered sum the key is left out altogether, not sent as null.
             awaitTask(online_api::collect(api, "o-1", {"k-2", "card", 2150, std::nullopt}));
         },
         R"(POST online-orders/o-1/collect? {"id":"k-2","payments":[{"method":"card","amount":2150}]})"},
        {"the stores", [&] { awaitTask(online_api::stores(api)); }, "GET online-stores?page=1 "},
        {"a store: blank texts null",
         [&] {
             // The phone holds one space and the WhatsApp text is empty; both are blank and go out
             // as null. The percent stays text.
             awaitTask(online_api::saveStore(
                 api, "l-1", {"main", "Main", "GH", " ", "", "Open late", true, false, "0"}));
         },
         R"(PUT online-stores/l-1? {"slug":"main","name":"Main","country":"GH","contact_phone":null,"whatsapp":null,"about":"Open late","is_published":true,"discount_enabled":false,"discount_percent":"0"})"},
        {"the catalogue searched", [&] { awaitTask(online_api::catalog(api, "tea", 3)); },
         "GET online-catalog?per_page=100&search=tea&page=3 "},
        {"a product published", [&] { awaitTask(online_api::publish(api, "p-1", true)); },
         R"(PUT products/p-1/online? {"online_published":true})"},
    };
    expectRequests(cases);
}

TEST_F(OnlineClientTest, RecordsReadMoneyAndCountOnlyATrueAsYes)
{
    const auto order = awaitTask(online_api::order(api, "o-1"));
    // The status text of the sample, out_for_delivery, maps to its own value here; a text that is
    // not recognised is covered further down.
    EXPECT_EQ(order.status.status, OnlineOrderStatus::outForDelivery);
    EXPECT_TRUE(order.paid);
    EXPECT_EQ(order.total, 2150);
    ASSERT_EQ(order.items.size(), 1u);
    // The quantity arrives as the text "2" and is compared as a decimal, not as text.
    EXPECT_EQ(order.items[0].quantity, core::Decimal::parse("2"));
    // A null variant name becomes an empty text, so callers need no separate null case.
    EXPECT_EQ(order.items[0].variantName, "");
    // Each step keeps the server's own word beside the recognised action, because that word is
    // what stepOrder sends back in the path.
    EXPECT_EQ(order.actions,
              (std::vector<app::OrderStep>{{app::OrderAction::deliver, "deliver"},
                                           {app::OrderAction::cancel, "cancel"}}));
    EXPECT_TRUE(order.canCollect);
    // The sale number arrives as the number 41 and is kept as text.
    EXPECT_EQ(order.saleNumber, "41");

    const auto stores = awaitTask(online_api::stores(api)).items;
    // Stops the test if the count is off, since the lines below index both rows.
    ASSERT_EQ(stores.size(), 2u);
    ASSERT_TRUE(stores[0].store);
    EXPECT_TRUE(stores[0].store->published);
    EXPECT_FALSE(stores[0].store->discountEnabled) << "null counts as off";
    EXPECT_EQ(stores[0].store->discountPercent, "5");
    EXPECT_FALSE(stores[1].store) << "a location without a store";

    const auto products = awaitTask(online_api::catalog(api, ""));
    ASSERT_EQ(products.items.size(), 1u);
    EXPECT_FALSE(products.items[0].isActive);
    EXPECT_FALSE(products.items[0].published) << "1 is no JSON true";
    EXPECT_FALSE(products.items[0].hasImage);

    // A null yes/no fact is off: the order opens without the payment on delivery.
    for (const Json& collectable : {Json(), Json("yes"), Json(false)}) {
        SCOPED_TRACE(collectable.dump());
        Json sent = orderRecord;
        sent["can_collect"] = collectable;
        // The altered record is served for one request only, so each pass installs its own.
        server.fault(FakeAnswer::json(200, {{"data", sent}}), QStringLiteral("online-orders/o-1"),
                     1);
        EXPECT_FALSE(awaitTask(online_api::order(api, "o-1")).canCollect);
    }
    for (const auto& [sent, status] : {std::pair{"pending", OnlineOrderStatus::pending},
                                       std::pair{"rejected", OnlineOrderStatus::rejected},
                                       std::pair{"cancelled", OnlineOrderStatus::cancelled},
                                       std::pair{"on_hold", OnlineOrderStatus::cancelled}}) {
        SCOPED_TRACE(sent);
        Json row = orderRecord;
        row["status"] = sent;
        server.fault(FakeAnswer::json(200, {{"data", {row}}}), QStringLiteral("online-orders"), 1);
        const auto read = awaitTask(online_api::orders(api, std::nullopt));
        ASSERT_EQ(read.items.size(), 1u);
        EXPECT_EQ(read.items[0].status.status, status);
    }
}

TEST_F(OnlineClientTest, MoneyThatDoesNotReadFailsTheReadInsteadOfShowingAsNothing)
{
    // One total is no number, the next is a number far beyond 64 bits, and actions is a text where
    // a list belongs.
    for (const auto& [key, figure] :
         {std::pair{"total", Json("abc")}, std::pair{"total", Json(1e30)},
          std::pair{"actions", Json("deliver")}}) {
        SCOPED_TRACE(key);
        Json sent = orderRecord;
        sent[key] = figure;
        server.fault(FakeAnswer::json(200, {{"data", sent}}), QStringLiteral("online-orders/o-1"),
                     1);
        EXPECT_THROW(awaitTask(online_api::order(api, "o-1")), core::TypeError);
    }
    Json price = productRow;
    // Money is an integer, so a decimal text must be refused and not parsed or rounded.
    price["price"] = "3.50";
    server.fault(FakeAnswer::json(200, {{"data", {price}}}), QStringLiteral("online-catalog"), 1);
    EXPECT_THROW(awaitTask(online_api::catalog(api, "")), core::TypeError);
}

TEST_F(OnlineClientTest, HostileAnswersReadOrFailPlainly)
{
    // The single order and the lists are read in different ways, so each gets spoiled answers of
    // its own shape, made from its valid sample. The call in the lambda is repeated against them.
    expectHostileAnswersHeld(server, QStringLiteral("online-orders/o-1"),
                             hostileRecordAnswers(orderRecord, "customer_name", "items"),
                             [&] { awaitTask(online_api::order(api, "o-1")); });
    expectHostileAnswersHeld(server, QStringLiteral("online-orders"),
                             hostileListAnswers(orderRecord),
                             [&] { awaitTask(online_api::orders(api, std::nullopt)); });
    expectHostileAnswersHeld(server, QStringLiteral("online-catalog"),
                             hostileListAnswers(productRow),
                             [&] { awaitTask(online_api::catalog(api, "")); });
    expectHostileAnswersHeld(server, QStringLiteral("online-stores"),
                             hostileListAnswers(storeRow, false),
                             [&] { awaitTask(online_api::stores(api)); });
}

} // namespace
} // namespace pos::test
