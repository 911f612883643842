// Once accounting is on, every business event posts one balanced entry, and the books keep
// agreeing with the screens a person has just used: the trial balance balances, the stock
// account holds what the stock report values the stock at, and the payables what the
// suppliers' accounts say is owed. Before it is on, nothing is posted.
#include "tests/fake_server/tests/business_fixture.h"

#include <functional>

namespace pos::test {
namespace {

// Drives the fake business through its routes and pushed records, then compares its ledger with
// its reports. The fixture supplies the posting helpers and expectBooksAgree, which reads account
// balances directly and the matching figures through the back office. The main test runs a table
// of events in order on one shared business, so each event starts from the stock and debts the
// earlier ones left. After each event it checks for one new entry, its memo and its two sides, and
// then the reports. The second test checks that refused writes leave the ledger alone.
class BooksTest : public BusinessTest {
protected:
    // Finds the account by its system key, not its id. Accounts without a key compare as null and
    // never match. An unknown key gives 0, so a misspelt one looks like an empty account.
    std::int64_t balanceOf(const char* systemKey) const
    {
        for (const Json& account : business.catalogue.accounts)
            if (account.value("system_key", Json()) == systemKey)
                return account.value("balance", std::int64_t{0});
        return 0;
    }

    // The figures of the screens: the trial balance's two sides, the stock at cost and what the
    // suppliers are owed.
    void expectBooksAgree()
    {
        const Json trial =
            backOffice("GET", QStringLiteral("accounting/reports/trial-balance")).second["data"];
        // Guards the two indexes below. A failed ASSERT leaves only this helper, so the calling
        // test runs on.
        ASSERT_EQ(trial["summary"].size(), 2u) << trial.dump();
        EXPECT_EQ(trial["summary"][0]["value"], trial["summary"][1]["value"]) << "balanced";
        EXPECT_EQ(balanceOf("inventory"),
                  backOffice("GET", QStringLiteral("reports/inventory-value"))
                      .second["data"]["total"]
                      .get<std::int64_t>());
        // What is owed is a credit, which the account holds as a negative balance: 4000 owed is
        // -4000 here and 4000 in the ageing report, hence the sign change.
        EXPECT_EQ(-balanceOf("payables"),
                  backOffice("GET", QStringLiteral("payables/ageing"))
                      .second["data"]["totals"]["total"]
                      .get<std::int64_t>());
    }

    // Posts a body and returns the new row's id, or an empty string when the answer's data is no
    // object. A refusal is recorded as a failure but does not stop the caller.
    std::string write(const char* path, const Json& body)
    {
        const auto [status, answer] = backOffice("POST", QString::fromLatin1(path), body);
        EXPECT_LT(status, 300) << path << " " << answer.dump();
        return answer["data"].is_object() ? answer["data"].value("id", "") : "";
    }

    std::string firstVariant() const
    {
        return business.catalogue.products[0]["variants"][0].value("id", "");
    }
    // Belongs to the same variant as firstVariant, so goods received by barcode and sales made by
    // variant id move the same stock.
    std::string firstBarcode() const
    {
        return business.catalogue.products[0]["variants"][0]["barcodes"][0].value("code", "");
    }

    // One unit with no tax or discount, paid in cash, so the line total, the sale total and the
    // payment are all the same price. The sale id is fixed; a second sale in one test needs its
    // own.
    static Json sale(const std::string& variant, std::int64_t price)
    {
        return {{"sale_id", "sale-1"},
                {"number", "R-1"},
                {"lines",
                 {{{"variant_id", variant},
                   {"pack_size_id", nullptr},
                   {"quantity", "1.000"},
                   {"line_total", price},
                   {"tax_amount", 0}}}},
                {"discount_total", 0},
                {"tax_total", 0},
                {"total", price},
                {"payments", {{{"method", "cash"}, {"amount", price}}}}};
    }
};

TEST_F(BooksTest, EveryBusinessEventPostsOneBalancedEntryThatKeepsTheBooksWithTheScreens)
{
    signIn("owner@corner.test");
    const std::string variant = firstVariant();
    const std::int64_t price = business.catalogue.products[0]["variants"][0]["price"];
    std::string order;
    std::string count;
    // The event below takes the id from here but reads the total from index 4 when it runs, so
    // both name the same order only while nothing before it shifts that list.
    const std::string onlineOrder = business.onlineStore.orders[4].value("id", "");
    struct Event {
        const char* memo; // how the entry begins
        std::function<void()> happen;
    };
    // The lambdas capture by reference and run later, in table order. Each may make several calls,
    // but together they must post exactly one entry whose memo begins with the given text.
    const Event events[] = {
        {"Sale R-1",
         [&] { push(Json::array({record("r-1", "sale.completed", sale(variant, price))})); }},
        {"Return RT-1",
         [&] {
             push(Json::array(
                 {record("r-2", "return.completed", cashReturn({{1, "restock"}}, price))}));
         }},
        {"Goods received",
         [&] {
             write("goods-receipts",
                   {{"supplier_id", "sup-1"},
                    {"location_id", "loc-1"},
                    {"items", {{{"barcode", firstBarcode()}, {"quantity", "4"}}}}});
         }},
        {"Goods received",
         [&] {
             // Billed above what the stock is valued at: the difference is a cost.
             order = write(
                 "purchase-orders",
                 {{"supplier_id", "sup-1"},
                  {"location_id", "loc-1"},
                  {"items", {{{"variant_id", variant}, {"quantity", "3"}, {"unit_cost", 977}}}}});
             // Neither making nor placing the order may post anything: the one entry allowed for
             // this event is the receipt's.
             write(("purchase-orders/" + order + "/order").c_str(), Json::object());
             // The server gives the order line its id, so it is read back from the business's own
             // rows. The receipt then takes all 3 units ordered, which come to 3 x 977 = 2931.
             const Json& line = rowById(business.purchasing.orders, order)->at("items")[0];
             write("goods-receipts",
                   {{"supplier_id", "sup-1"},
                    {"location_id", "loc-1"},
                    {"purchase_order_id", order},
                    {"close_short", false},
                    {"items", {{{"purchase_order_item_id", line["id"]}, {"quantity", "3"}}}}});
         }},
        {"Expense",
         [&] {
             // Names a supplier and no paying account, while the later expense is paid from
             // acc-cash, so both forms are covered.
             write("expenses",
                   {{"expense_date", "2023-11-14"},
                    {"account_id", "acc-utilities"},
                    {"amount", 2500},
                    {"supplier_id", "sup-1"}});
         }},
        {"Supplier payment",
         [&] {
             write("supplier-payments",
                   {{"supplier_id", "sup-1"}, {"amount", 4000}, {"method", "bank"}});
         }},
        {"Goods returned to a supplier",
         [&] {
             write("supplier-returns",
                   {{"supplier_id", "sup-1"},
                    {"location_id", "loc-1"},
                    {"reason", "Damaged"},
                    {"items", {{{"variant_id", variant}, {"quantity", "1"}, {"unit_cost", 500}}}}});
         }},
        {"Invoice",
         [&] {
             write(
                 "customer-invoices",
                 {{"customer_id", business.customers.customers[0]["id"]},
                  {"invoice_date", "2023-11-14"},
                  {"lines", {{{"description", "Order"}, {"quantity", "2"}, {"unit_price", 700}}}}});
         }},
        {"Payment",
         [&] {
             // Pays 600 against the same customer's invoice of 2 x 700 = 1400, so a part payment
             // has to balance too.
             write("customer-receipts",
                   {{"customer_id", business.customers.customers[0]["id"]},
                    {"amount", 600},
                    {"account_id", "acc-bank"},
                    {"method", "bank"}});
         }},
        {"Expense",
         [&] {
             write("expenses",
                   {{"expense_date", "2023-11-14"},
                    {"account_id", "acc-rent"},
                    {"amount", 9000},
                    {"paid_from_account_id", "acc-cash"}});
         }},
        {"Online sale",
         [&] {
             // Pays the order's exact total, read from the seeded data so that a changed demo
             // price does not break the test.
             const std::int64_t total = business.onlineStore.orders[4]["total"];
             write(("online-orders/" + onlineOrder + "/collect").c_str(),
                   {{"id", "col-1"}, {"payments", {{{"method", "card"}, {"amount", total}}}}});
         }},
        {"Stock adjustment",
         [&] {
             // The quantity is signed: -2 takes two units out of stock.
             write("stock-adjustments",
                   {{"location_id", "loc-1"},
                    {"reason", "damaged"},
                    {"items", {{{"variant_id", variant}, {"quantity", "-2"}}}}});
         }},
        {"Stock count",
         [&] {
             // Opening the count and saving its lines must post nothing; only completing it may.
             // The counted 1 has to differ from the stock on hand, or there would be no difference
             // to post.
             count = write("stock-counts", {{"location_id", "loc-1"}});
             const auto [saved, answer] =
                 backOffice("PUT", QString::fromStdString("stock-counts/" + count + "/lines"),
                            {{"lines", {{{"variant_id", variant}, {"counted", "1"}}}}});
             // Leaves only this lambda. The count is then never completed, and the loop's check
             // for one new entry ends the test.
             ASSERT_EQ(saved, 200) << answer.dump();
             write(("stock-counts/" + count + "/complete").c_str(), Json::object());
         }},
    };

    const std::size_t seeded = business.ledger.journals.size();
    // Has its own sale and record ids, so that the later Sale R-1 is not taken for a repeat of it.
    Json early = sale(variant, price);
    early["sale_id"] = "sale-0";
    push(Json::array({record("r-0", "sale.completed", early)}));
    EXPECT_EQ(business.ledger.journals.size(), seeded) << "nothing posted while the books are off";
    ASSERT_EQ(
        backOffice("POST", QStringLiteral("accounting/start"), {{"balances", Json::array()}}).first,
        200);
    // New entries go to the front of the journals, which the loop below relies on as well.
    ASSERT_EQ(business.ledger.journals.front().value("memo", ""), "Opening balances");
    // Checked before the first event, so that a later mismatch can be put down to the event just
    // run.
    expectBooksAgree();

    for (const Event& event : events) {
        SCOPED_TRACE(event.memo);
        const std::size_t before = business.ledger.journals.size();
        event.happen();
        ASSERT_EQ(business.ledger.journals.size(), before + 1);
        const Json& entry = business.ledger.journals.front();
        // rfind from position 0 only matches at the start, so this tests that the memo begins with
        // the expected text and lets the rest vary.
        EXPECT_EQ(entry.value("memo", "").rfind(event.memo, 0), 0u) << entry.dump();
        std::int64_t debits = 0, credits = 0;
        for (const Json& line : entry["lines"]) {
            // A line may carry only one of the two sides; the absent one counts as 0.
            debits += line.value("debit", std::int64_t{0});
            credits += line.value("credit", std::int64_t{0});
        }
        EXPECT_EQ(debits, credits);
        // An entry with no lines would also balance, at 0 = 0, so equality alone is not enough.
        EXPECT_GT(debits, 0);
        expectBooksAgree();
    }
}

// A write that is refused or repeated by its key posts nothing.
TEST_F(BooksTest, ARefusedWritePostsNothing)
{
    signIn("owner@corner.test");
    backOffice("POST", QStringLiteral("accounting/start"), {{"balances", Json::array()}});
    // Counted after accounting has started, so the opening entry is not mistaken for a posting by
    // the refused writes.
    const std::size_t before = business.ledger.journals.size();
    EXPECT_EQ(backOffice("POST", QStringLiteral("supplier-payments"),
                         {{"supplier_id", "sup-1"}, {"amount", -5}, {"method", "bank"}})
                  .first,
              422);
    // An adjustment with no items is refused as well, so an entry without amounts cannot arise
    // from it.
    EXPECT_EQ(
        backOffice("POST", QStringLiteral("stock-adjustments"),
                   {{"location_id", "loc-1"}, {"reason", "damaged"}, {"items", Json::array()}})
            .first,
        422);
    EXPECT_EQ(business.ledger.journals.size(), before);
    // An unchanged journal count is not enough: a refused write that still moved stock or debt
    // would show up here as a difference from the reports.
    expectBooksAgree();
}

} // namespace
} // namespace pos::test
