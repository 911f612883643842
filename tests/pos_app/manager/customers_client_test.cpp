// The customer calls against the fake customers on loopback: what each sends, in the server's
// key order, and what each reading makes of a broken or hostile answer.
#include "pos_app/manager/customers_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"
#include "tests/support/fake_customers.h"

#include <gtest/gtest.h>

#include <functional>

namespace pos::test {
namespace {

namespace customers_api = app::customers_api;

// Adds a small set of customers, groups and invoices to the signed-in manager's fixture, whose
// server and api the tests use. Tests may plant their own answers over these records with fault()
// or on().
class CustomersClientTest : public SignedInManager {
protected:
    CustomersClientTest()
    {
        // The id "c/1" holds a slash so that the tests can see it escaped in paths and queries.
        // The second customer has no balance and no email, for the reading of absent keys.
        customers.customers = {{{"id", "c/1"}, {"name", "Ada"}, {"balance", 1250}},
                               {{"id", "c-2"}, {"name", "Bo"}, {"phone", "555"}}};
        customers.groups = {{{"id", "g-1"}, {"name", "Trade"}}};
        customers.invoices = {{{"id", "i-1"},
                               {"customer_id", "c/1"},
                               {"number", 12},
                               {"total", 12000},
                               {"balance", 5000},
                               {"paid", 0},
                               {"voided_at", nullptr}}};
    }

    // Built from the base class's server and back office, which exist before any member here does.
    // The member in turn exists before the constructor's body fills it.
    FakeCustomers customers{server, backOffice};
};

TEST_F(CustomersClientTest, EachCallSendsItsQueryAndBodyInTheServersOrder)
{
    // The expected text is the method, the path, a question mark, the query, a space and the body.
    // A call without a body therefore ends in a space, and one without a query still has its
    // question mark.
    const std::vector<RequestCase> cases{
        {"a blank search is left out",
         [&] {
             // The search is two spaces, which trims to nothing, so no search key is sent at all
             // instead of an empty one.
             awaitTask(customers_api::customers(api, {"  ", std::nullopt}));
         },
         "GET customers?per_page=200 "},
        {"a search and a group, then the page",
         [&] {
             // The search goes out trimmed, and the page comes last. The case above names no page
             // and sends none.
             awaitTask(customers_api::customers(api, {" Ada ", std::string("g-1")}, 2));
         },
         "GET customers?per_page=200&search=Ada&customer_group_id=g-1&page=2 "},
        {"a customer id is one segment",
         [&] { EXPECT_EQ(awaitTask(customers_api::customer(api, "c/1")).balance, 1250); },
         "GET customers/c%2F1? "},
        {"a new customer: texts trimmed, blanks null",
         [&] {
             // The phone is a single space, so it is sent as null and not as an empty text, while
             // the email keeps its content without the spaces around it.
             awaitTask(customers_api::addCustomer(api, {" Cy ", " ", " a@b.test ", 30}));
         },
         R"(POST customers? {"name":"Cy","phone":null,"email":"a@b.test","payment_terms_days":30})"},
        {"a new group", [&] { awaitTask(customers_api::addGroup(api, " Trade ")); },
         R"(POST customer-groups? {"name":"Trade"})"},
        {"a group deleted by its id", [&] { awaitTask(customers_api::deleteGroup(api, "g-1")); },
         "DELETE customer-groups/g-1? "},
        {"the invoices of one customer", [&] { awaitTask(customers_api::invoices(api, "c/1")); },
         "GET customer-invoices?customer_id=c%2F1 "},
        {"an invoice of one line",
         [&] {
             // The quantity stays the text "1.500", which keeps its three decimals, while the unit
             // price goes as a whole number. The single line is wrapped in a list because the
             // server takes lines.
             awaitTask(
                 customers_api::addInvoice(api, {"c/1", "2024-03-05", " Repair ", "1.500", 990}));
         },
         R"(POST customer-invoices? {"customer_id":"c/1","invoice_date":"2024-03-05","lines":[{"description":"Repair","quantity":"1.500","unit_price":990}]})"},
        {"a void with its reason",
         [&] { awaitTask(customers_api::voidInvoice(api, "i-1", " typo ")); },
         R"(POST customer-invoices/i-1/void? {"reason":"typo"})"},
        {"a payment",
         [&] {
             awaitTask(customers_api::recordPayment(api, {"c/1", 700, "a-cash", "mobile_money"}));
         },
         R"(POST customer-receipts? {"customer_id":"c/1","amount":700,"account_id":"a-cash","method":"mobile_money"})"},
    };
    expectRequests(cases);
}

TEST_F(CustomersClientTest, RecordsReadTheirMoneyAndLeaveOutWhatIsNotThere)
{
    const auto listed = awaitTask(customers_api::customers(api, {}));
    ASSERT_EQ(listed.items.size(), 2u);
    EXPECT_EQ(listed.items[0].balance, 1250);
    // An absent balance stays empty and is not turned into 0, which would read as an account that
    // owes nothing. An absent email does become an empty text.
    EXPECT_FALSE(listed.items[1].balance) << "no account to show";
    EXPECT_EQ(listed.items[1].email, "");
    const auto invoices = awaitTask(customers_api::invoices(api, "c/1"));
    ASSERT_EQ(invoices.items.size(), 1u);
    // The server sent the number as 12 and the record holds it as text. A null voided_at means the
    // invoice stands.
    EXPECT_EQ(invoices.items[0].number, "12");
    EXPECT_TRUE(invoices.items[0].unpaid());
    EXPECT_FALSE(invoices.items[0].isVoid);
    const auto groups = awaitTask(customers_api::groups(api));
    ASSERT_EQ(groups.items.size(), 1u);
    // The seeded group fits on one page, so the reading reached the end and must not claim to have
    // stopped early.
    EXPECT_FALSE(groups.cutShort);
}

TEST_F(CustomersClientTest, MoneyThatDoesNotReadFailsTheReadInsteadOfShowingAsSent)
{
    // Three ways to be no amount: a text, a number far beyond what 64 bits hold (about 9.2e18),
    // and a list. Each must fail the whole read, not leave the balance empty as an absent one
    // does.
    for (const Json& balance : {Json("abc"), Json(1e30), Json::array()}) {
        SCOPED_TRACE(balance.dump());
        // The fixture has no customer "c-1", so the balance under test can come only from this
        // planted answer.
        server.fault(FakeAnswer::json(200, {{"data", {{"id", "c-1"}, {"balance", balance}}}}),
                     QStringLiteral("customers/c-1"), 1);
        EXPECT_THROW(awaitTask(customers_api::customer(api, "c-1")), core::TypeError);
    }
}

TEST_F(CustomersClientTest, HostileAnswersReadOrFailPlainly)
{
    // Covers a single record and then two lists, customers and invoices. The path given must be
    // the one the call requests, otherwise the planted answers would never reach the reader.
    expectHostileAnswersHeld(server, QStringLiteral("customers/c-1"),
                             hostileRecordAnswers({{"id", "c-1"}, {"name", "Ada"}}, "name"),
                             [&] { awaitTask(customers_api::customer(api, "c-1")); });
    expectHostileAnswersHeld(server, QStringLiteral("customers"),
                             hostileListAnswers({{"id", "c-1"}, {"name", "Ada"}}),
                             [&] { awaitTask(customers_api::customers(api, {})); });
    expectHostileAnswersHeld(
        server, QStringLiteral("customer-invoices"),
        hostileListAnswers({{"id", "i-1"}, {"number", "7"}, {"total", 5}, {"balance", 5}}),
        [&] { awaitTask(customers_api::invoices(api, "c-1")); });
}

TEST_F(CustomersClientTest, GroupsReadEveryPageAndSayWhenTheyStopShort)
{
    // A server whose pages never end is read to the last page the client reads, and says so.
    server.on("GET", QStringLiteral("customer-groups"), [](const RecordedRequest& r) {
        // The first request carries no page, so a missing one counts as 1. Echoing the requested
        // page back keeps each answer consistent, and the id made from it makes every entry
        // distinct.
        const int page = r.queryItem(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
        return FakeAnswer::json(200,
                                {{"data", {{{"id", "g-" + std::to_string(page)}}}},
                                 {"meta", {{"current_page", page}, {"last_page", 1000}}}});
    });
    const auto endless = awaitTask(customers_api::groups(api));
    EXPECT_TRUE(endless.cutShort);
    // Each page holds one group, so the number of entries equals the number of pages read, and
    // that is the client's own limit and not the 1000 the server claims.
    EXPECT_EQ(endless.items.size(), std::size_t(app::ManagerApi::maxPages));

    // One that answers page 1 to every page is a failure, not fifty copies of it.
    server.on("GET", QStringLiteral("customer-groups"), [](const RecordedRequest&) {
        return FakeAnswer::json(
            200, {{"data", {{{"id", "g-1"}}}}, {"meta", {{"current_page", 1}, {"last_page", 3}}}});
    });
    EXPECT_THROW(awaitTask(customers_api::groups(api)), core::TypeError);
}

} // namespace
} // namespace pos::test
