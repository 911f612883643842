// What one side of the demo business does, seen from the other: a till's sale in Today, the
// stock, the profit and the store's documents, the team's changes on the till's staff pull,
// product edits on its catalogue pull, held sales listed back, goods in and moved, and the
// books' closed periods.
#include "pos_app/manager/sales_report_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_core/json.h"
#include "tests/fake_server/tests/business_fixture.h"

#include "pos_core/decimal.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace pos::test {
namespace {

using core::Decimal;

// The row of the till's pull of `stream` whose `key` is `value`; null when none is.
Json pulledRow(const Json& page, const char* key, const std::string& value)
{
    // The search stops at the first match. A row without the key counts as an empty string, so it
    // is passed over unless an empty value is looked for.
    for (const Json& row : page["data"]["rows"])
        if (row.value(key, "") == value)
            return row;
    // The null Json keeps a missed lookup visible. A caller that indexes the result with a key
    // gets null again, and turning that into a std::string throws, so an unknown barcode ends the
    // test instead of selling nothing.
    return nullptr;
}

// The balance of an account of the business's chart.
std::int64_t balanceOf(const FakeWholeBusiness& business, const std::string& account)
{
    // The balance is read from the live catalogue at each call, so callers take it before and
    // after a step and compare. The default is typed as std::int64_t because value() returns the
    // type of its default, and a plain 0 would narrow the amount to int.
    for (const Json& row : business.catalogue.accounts)
        if (row.value("id", "") == account)
            return row.value("balance", std::int64_t{0});
    // An unknown id throws instead of reading as 0. Otherwise a misspelt account would look like
    // one that never moves, and a check that a balance is unchanged would pass on it.
    throw std::logic_error("no account " + account);
}

// A sale payload with one line of one unit for each {variant, price} pair, untaxed and paid in
// full by card. Prices of 250 and 1290 give two lines and a total and payment of 1540. The sale id
// and number are fixed, so a test that needs two different sales must change them; returns and
// voids in these tests refer to "sale-1".
Json saleOf(const std::vector<std::pair<std::string, std::int64_t>>& variants)
{
    // Starting from an explicit array keeps "lines" an empty list, not null, when no variants are
    // given.
    Json lines = Json::array();
    std::int64_t total = 0;
    for (const auto& [variant, price] : variants) {
        lines.push_back({{"variant_id", variant},
                         {"pack_size_id", nullptr},
                         {"quantity", "1.000"},
                         {"line_total", price},
                         {"tax_amount", 0}});
        total += price;
    }
    // The extra braces around the payment make "payments" an array holding one object. With one
    // pair fewer it would be a bare object.
    return {{"sale_id", "sale-1"},
            {"number", "R-1"},
            {"lines", lines},
            {"discount_total", 0},
            {"tax_total", 0},
            {"total", total},
            {"payments", {{{"method", "card"}, {"amount", total}}}}};
}

// Follows one sale of two items through the till's stock pull, the Today report, the stock
// movements, the sales report and the journal. The readings before the push are the baseline, so
// the seeded sales of the day do not matter to most checks.
TEST_F(BusinessTest, TwoItemsSoldByBarcodeShowInTodayAndLowerTheStockTheTillPullsNext)
{
    // Set before the sale is pushed, because the last check looks for the journal entry that the
    // sale makes. The tests here that read balances or journal entries all do this first.
    business.accounting.started = true;
    const Json barcodes = device("GET", QStringLiteral("device/pull/barcodes")).second;
    // The variant ids come out of the barcode pull, as they would for a scan at the till, and the
    // sale is then written with those ids.
    const std::string first = pulledRow(barcodes, "code", demoBarcodes()[0].code)["variant_id"];
    const std::string second = pulledRow(barcodes, "code", demoBarcodes()[4].code)["variant_id"];
    const Json stockBefore = device("GET", QStringLiteral("device/pull/stock_levels")).second;
    // The cursor marks where the till stands before the sale. Pulling from it later brings the
    // rows that changed since.
    const std::size_t cursor = stockBefore["data"]["cursor"].get<std::size_t>();
    // The sign-in has to come before the first report. It stores the manager's token, which both
    // the API client and backOffice() read when they send a request.
    signIn("owner@corner.test");
    const app::TodayReport before = awaitTask(app::loadTodayReport(api));
    // Counts the rows of type sale on a page of up to 100, asking the server again at each call.
    const auto salesMoved = [this] {
        return backOffice("GET", QStringLiteral("stock-movements?type=sale&per_page=100"))
            .second["data"]
            .size();
    };
    const std::size_t movedBefore = salesMoved();

    // One record with two lines: the number of sales goes up by 1, the net by 250 + 1290 = 1540,
    // and the movements by 2.
    push(Json::array({record("r-1", "sale.completed", saleOf({{first, 250}, {second, 1290}}))}));

    const app::TodayReport after = awaitTask(app::loadTodayReport(api));
    EXPECT_EQ(after.today.sales, before.today.sales + 1);
    EXPECT_EQ(after.today.net, before.today.net + 1540);
    const Json changed =
        device("GET", QStringLiteral("device/pull/stock_levels?cursor=") + QString::number(cursor))
            .second;
    for (const std::string& variant : {first, second}) {
        const Json was = pulledRow(stockBefore, "variant_id", variant);
        // Inside this loop the name means the row after the sale and hides the fixture's clock
        // constant.
        const Json now = pulledRow(changed, "variant_id", variant);
        // The row is null if the pull from the cursor did not bring the variant. The test must
        // stop here then, since value() throws on a null Json.
        ASSERT_TRUE(now.is_object()) << variant;
        EXPECT_EQ(Decimal::parse(now.value("quantity", "")),
                  Decimal::parse(was.value("quantity", "")).add(Decimal::fromInt(-1), 3));
    }
    // Stock moves once per line, not once per sale, so one sale of two lines adds two movements.
    EXPECT_EQ(salesMoved(), movedBefore + 2);
    // Both ends of the range are included: giving the same day twice asks for that one day.
    const auto salesOn = [this](const char* from, const char* to) {
        return backOffice("GET", QStringLiteral("reports/sales?from=%1&to=%2").arg(from, to))
            .second["data"]["current"]["sales"]
            .get<std::int64_t>();
    };
    EXPECT_EQ(salesOn("2023-11-14", "2023-11-14"), after.today.sales);
    EXPECT_EQ(salesOn("2023-11-13", "2023-11-13"), 4) << "yesterday's four";
    // This range ends the day before yesterday's four sales, so it must come out empty.
    EXPECT_EQ(salesOn("2023-11-01", "2023-11-12"), 0);
    // The newest entry stands first in the journal list, so index 0 is the sale just pushed.
    EXPECT_EQ(business.ledger.journals[0].value("memo", ""), "Sale R-1");
}

// The demo's day is booked against the catalogue's own variants, so what the till sells of a best
// seller adds to its row instead of making a second one of the same name.
TEST_F(BusinessTest, ATillSaleOfADayBestSellerAddsToItsRow)
{
    // The sale must carry the catalogue's own variant id, so it is looked up by barcode instead of
    // being written out here.
    const Json barcodes = device("GET", QStringLiteral("device/pull/barcodes")).second;
    const std::string sunCream = pulledRow(barcodes, "code", demoBarcodes()[4].code)["variant_id"];
    signIn("owner@corner.test");
    // Collects all rows of that name instead of stopping at the first, so that a second row made
    // by the sale would show up in the count.
    const auto rowsNamed = [](const app::TodayReport& report, const std::string& name) {
        std::vector<app::BestSeller> rows;
        for (const app::BestSeller& row : report.bestSellers)
            if (row.name == name)
                rows.push_back(row);
        return rows;
    };
    const app::TodayReport before = awaitTask(app::loadTodayReport(api));
    const std::string name = "Sun cream SPF 50 200 ml";
    // One row before the sale is the starting point of the claim, and it also makes index 0 below
    // valid.
    ASSERT_EQ(rowsNamed(before, name).size(), 1u);

    push(Json::array({record("r-1", "sale.completed", saleOf({{sunCream, 1290}}))}));

    const std::vector<app::BestSeller> after =
        rowsNamed(awaitTask(app::loadTodayReport(api)), name);
    ASSERT_EQ(after.size(), 1u);
    // The sale is one unit at 1290, so the row's revenue grows by exactly that.
    EXPECT_EQ(after[0].revenue, rowsNamed(before, name)[0].revenue + 1290);
}

// A sale pushed by the till raises the profit by what it leaves over its cost, and the stock
// value falls by the cost of what left the shelf.
TEST_F(BusinessTest, ASaleRaisesTheProfitByItsMarginAndLowersTheStockValueByItsCost)
{
    signIn("owner@corner.test");
    // A reference into the live catalogue. The price and cost are copied out of it on the next
    // line, so the sums below use the figures from before the sale.
    const Json& variant = business.catalogue.products[0]["variants"][0];
    const std::int64_t price = variant["price"], cost = variant["cost"];
    // With price above cost the sale has a real margin, and a report that mixed up the two amounts
    // could not pass.
    ASSERT_GT(price, cost);
    // The fixture's clock stands on this day and record() dates the sale on it, so the range of
    // one day takes in the sale.
    const QString day = QStringLiteral("from=2023-11-14&to=2023-11-14");
    const auto profit = [&] { return backOffice("GET", "reports/profit?" + day).second["data"]; };
    // An empty query values the stock of the whole business, and the location query that of one
    // place. Both are read before and after the sale.
    const auto stockValue = [&](const QString& query) {
        return backOffice("GET", "reports/inventory-value" + query).second["data"];
    };
    const Json profitBefore = profit();
    const Json valueBefore = stockValue(QString());
    const Json storeBefore = stockValue(QStringLiteral("?location_id=loc-1"));

    // The same variant on two lines, so that revenue moves by 2 * price and cost by 2 * cost.
    Json sale = saleOf({{variant["id"], price}, {variant["id"], price}});
    push(Json::array({record("r-1", "sale.completed", sale)}));

    const Json profitAfter = profit();
    EXPECT_EQ(profitAfter["revenue"], profitBefore["revenue"].get<std::int64_t>() + 2 * price);
    EXPECT_EQ(profitAfter["cost"], profitBefore["cost"].get<std::int64_t>() + 2 * cost);
    // Checked within the one answer, not against the earlier one: the three figures must agree
    // with each other.
    EXPECT_EQ(profitAfter["profit"],
              profitAfter["revenue"].get<std::int64_t>() - profitAfter["cost"].get<std::int64_t>());
    // The margin is a number once the day has revenue. The last check of this test shows it as
    // null when there is none.
    EXPECT_TRUE(profitAfter["margin_percent"].is_number());
    // Stock is valued at cost, so selling two units takes 2 * cost off the total, whatever price
    // they went for.
    EXPECT_EQ(stockValue(QString())["total"], valueBefore["total"].get<std::int64_t>() - 2 * cost);
    const Json store = stockValue(QStringLiteral("?location_id=loc-1"));
    // The size is asserted first because the check on the store's value below indexes the list.
    ASSERT_EQ(store["locations"].size(), 1u) << "the store alone";
    EXPECT_EQ(store["total"], storeBefore["total"].get<std::int64_t>() - 2 * cost);
    EXPECT_EQ(store["locations"][0]["value"], store["total"]);
    // A range without sales gives zeros and a null margin, as there is no revenue to take a
    // percentage of.
    EXPECT_EQ(backOffice("GET", "reports/profit?from=2023-11-01&to=2023-11-12").second["data"],
              Json({{"revenue", 0}, {"cost", 0}, {"profit", 0}, {"margin_percent", nullptr}}))
        << "no sales those days";
}

// The books follow the till: a card sale fills the bank, owes its tax and takes its units' cost
// out of the stock into the cost of sales; a cash refund of what goes back on the shelf undoes
// its share.
TEST_F(BusinessTest, ASaleAndItsReturnAreBookedWithWhatTheUnitsCost)
{
    business.accounting.started = true;
    const Json& variant = business.catalogue.products[0]["variants"][0];
    const std::int64_t price = variant["price"], cost = variant["cost"];
    const auto booked = [&](const char* account) { return balanceOf(business, account); };
    // One snapshot from before the sale serves the whole test, so the checks after the return
    // measure the sale and the return together, not the return alone.
    std::map<std::string, std::int64_t> before;
    for (const char* account : {"acc-bank", "acc-cash", "acc-sales", "acc-cost", "acc-inventory"})
        before[account] = booked(account);
    // Two lines of the same variant let the return below treat the units differently, one
    // restocked and one written off.
    Json sale = saleOf({{variant["id"], price}, {variant["id"], price}});
    push(Json::array({record("r-1", "sale.completed", sale)}));
    // Balances are signed, with debits up and credits down. A sale of 2 * price therefore raises
    // the bank and lowers the sales account by the same amount.
    EXPECT_EQ(booked("acc-bank"), before["acc-bank"] + 2 * price);
    EXPECT_EQ(booked("acc-sales"), before["acc-sales"] - 2 * price) << "no tax in this sale";
    EXPECT_EQ(booked("acc-cost"), before["acc-cost"] + 2 * cost);
    EXPECT_EQ(booked("acc-inventory"), before["acc-inventory"] - 2 * cost);

    push(Json::array({record("r-2", "return.completed",
                             cashReturn({{1, "restock"}, {2, "write_off"}}, price))}));
    EXPECT_EQ(business.ledger.journals[0].value("memo", ""), "Return RT-1");
    // The refund leaves the cash account although the sale was paid by card into the bank: the
    // method named in the return decides which account moves.
    EXPECT_EQ(booked("acc-cash"), before["acc-cash"] - 2 * price);
    EXPECT_EQ(booked("acc-sales"), before["acc-sales"]);
    // The sale took out 2 * cost and the restocked unit put back one, which leaves the stock down
    // by one cost and the cost of sales up by one.
    EXPECT_EQ(booked("acc-inventory"), before["acc-inventory"] - cost) << "the written-off unit";
    EXPECT_EQ(booked("acc-cost"), before["acc-cost"] + cost);
}

// The store's documents: the sale as the till reads it back (lines named, base units, who sold
// it where), what came back of a pack line in base units, and the void; the pack's units go
// back on the shelf.
TEST_F(BusinessTest, ASaleComesBackAsAStoreDocumentWithItsReturnAndVoid)
{
    const Json barcodes = device("GET", QStringLiteral("device/pull/barcodes")).second;
    // This barcode stands for a pack, so its row names a pack size as well as a variant. The other
    // sales in these tests are of single units.
    const Json code = pulledRow(barcodes, "code", demoBarcodes()[1].code);
    ASSERT_TRUE(code["pack_size_id"].is_string()) << "the demo's pack code";
    const std::string variant = code["variant_id"];
    const Json pack = pulledRow(device("GET", QStringLiteral("device/pull/pack_sizes")).second,
                                "id", code["pack_size_id"]);
    const Decimal packUnits = Decimal::parse(pack.value("quantity", "")).truncate(3);
    // saleOf() writes a single unit, so the line is changed to two packs below. Its total stays
    // 900, which makes one pack 450, the amount refunded later.
    Json sale = saleOf({{variant, 900}});
    sale["lines"][0]["pack_size_id"] = code["pack_size_id"];
    sale["lines"][0]["quantity"] = "2.000";
    Json sold = record("r-1", "sale.completed", sale);
    // record() leaves the staff id null. It is filled in here so that the document can name who
    // sold.
    sold["staff_id"] = business.backOffice.team[0]["id"];
    push(Json::array({sold}));

    // Returns the document only when the pull lists exactly one, and null otherwise. Each later
    // call thus also checks that the return and the void changed the sale's own row and added no
    // other.
    const auto document = [this] {
        const Json rows = device("GET", QStringLiteral("device/pull/sales")).second["data"]["rows"];
        return rows.size() == 1 ? rows[0] : Json();
    };
    Json listed = document();
    ASSERT_TRUE(listed.is_object());
    EXPECT_EQ(listed["number"], "R-1");
    EXPECT_EQ(listed["register"]["name"], business.server.business().registerInfo["name"]);
    EXPECT_EQ(listed["user"]["name"], business.backOffice.team[0]["name"]);
    EXPECT_EQ(listed["total"], 900);
    // This points into the listed document, so it must not be used once that variable is replaced
    // after the return.
    const Json& line = listed["lines"][0];
    // The payload carries no line numbers. The server counts them from 1 in the order sent, and
    // the return below names its line by that number.
    EXPECT_EQ(line["line_no"], 1);
    EXPECT_EQ(line["pack_name"], pack["name"]);
    EXPECT_FALSE(line.value("product_name", "").empty());
    // The quantity is in base units: two packs of, say, 10 come back as 20, not 2.
    EXPECT_EQ(Decimal::parse(line.value("base_quantity", "")),
              packUnits.multiply(Decimal::fromInt(2), 3));
    EXPECT_EQ(listed["payments"], sale["payments"]);

    // Read after the sale and before the return, so the difference is what the return alone puts
    // back.
    const Decimal shelf = Decimal::parse(business.catalogue.stockOf(variant, "loc-1"));
    // One of the two packs comes back, for half of the 900.
    push(Json::array({record("r-2", "return.completed",
                             {{"return_id", "ret-1"},
                              {"sale_id", "sale-1"},
                              {"number", "RT-1"},
                              {"lines",
                               {{{"line_no", 1},
                                 {"quantity", "1.000"},
                                 {"disposition", "restock"},
                                 {"amount", 450},
                                 {"tax_amount", 0}}}},
                              {"total", 450},
                              {"tax_total", 0}})}));
    // The earlier answer is a copy from before the return, so the document has to be pulled again.
    listed = document();
    ASSERT_EQ(listed["returned"].size(), 1u);
    EXPECT_EQ(Decimal::parse(listed["returned"][0].value("returned_base_quantity", "")), packUnits);
    EXPECT_EQ(listed["returned"][0]["refunded"], 450);
    EXPECT_EQ(Decimal::parse(business.catalogue.stockOf(variant, "loc-1")), shelf.add(packUnits, 3))
        << "a pack's units, not one";

    // The void names the sale by its id, and the document stays listed with a mark instead of
    // disappearing.
    push(
        Json::array({record("r-3", "sale.voided",
                            {{"void_id", "void-1"}, {"sale_id", "sale-1"}, {"reason", "Wrong"}})}));
    EXPECT_EQ(document()["voided"], true);
}

// The till's quotation pull lists what is still open. A sale that names the quotation takes it off
// the list, and so does a cancellation.
TEST_F(BusinessTest, AQuotationStaysOpenUntilItIsSoldOrCancelled)
{
    const std::string variant = business.catalogue.products[0]["variants"][0]["id"];
    // Built from a sale payload without the sale id and the payments, as nothing is sold or paid
    // yet. The id "q1" gives the number "Q-q1".
    const auto quotation = [&](const char* id) {
        Json payload = saleOf({{variant, 300}});
        payload.erase("sale_id");
        payload.erase("payments");
        payload["quotation_id"] = id;
        payload["number"] = std::string("Q-") + id;
        payload["valid_until"] = "2023-12-14";
        payload["customer_name"] = "Ana";
        payload["customer_phone"] = nullptr;
        return payload;
    };
    // The ids in the order the pull lists them, which the first check below relies on.
    const auto open = [this] {
        const Json listed = device("GET", QStringLiteral("device/pull/quotations")).second;
        std::vector<std::string> ids;
        for (const Json& row : listed["data"]["rows"])
            ids.push_back(row.value("id", ""));
        return ids;
    };
    push(Json::array({record("r-1", "quotation.created", quotation("q1")),
                      record("r-2", "quotation.created", quotation("q2"))}));
    EXPECT_EQ(open(), (std::vector<std::string>{"q1", "q2"}));
    const Json listed = device("GET", QStringLiteral("device/pull/quotations")).second;
    EXPECT_EQ(listed["data"]["rows"][0]["lines"][0]["line_no"], 1);
    EXPECT_EQ(listed["data"]["rows"][0]["valid_until"], "2023-12-14");

    // An ordinary sale that also carries the quotation's id. That link is what closes q1, while q2
    // is closed by its own cancellation in the same push.
    Json converted = saleOf({{variant, 300}});
    converted["quotation_id"] = "q1";
    push(Json::array({record("r-3", "sale.completed", converted),
                      record("r-4", "quotation.cancelled", {{"quotation_id", "q2"}})}));
    EXPECT_TRUE(open().empty());
}

// The till's catalogue pull from its last cursor brings what the back office changed, and only
// that: a new price, a barcode added and one removed, a new category.
TEST_F(BusinessTest, ABackOfficeEditReachesTheTillsNextCataloguePull)
{
    // Where the till stands after pulling the stream to its end.
    const auto cursorOf = [this](const char* stream) {
        // The first request has neither page nor cursor, so it starts at the beginning of the
        // stream. Each answer names the next page until that is null, and the cursor is taken from
        // the last page.
        QString path = QStringLiteral("device/pull/") + QLatin1String(stream);
        for (;;) {
            const Json page = device("GET", path).second["data"];
            if (page["next_page"].is_null())
                return page["cursor"].get<std::size_t>();
            path = QStringLiteral("device/pull/%1?page=%2")
                       .arg(QLatin1String(stream),
                            QString::fromStdString(page["next_page"].get<std::string>()));
        }
    };
    const auto since = [this](const char* stream, std::size_t cursor) {
        return device("GET",
                      QStringLiteral("device/pull/%1?cursor=%2")
                          .arg(QLatin1String(stream))
                          .arg(cursor))
            .second["data"]["rows"];
    };
    // All four cursors are taken before the first edit. Taken later, they would already lie past
    // some of the changes and the pulls below would miss them.
    const std::size_t variants = cursorOf("variants"), codes = cursorOf("barcodes"),
                      products = cursorOf("products"), categories = cursorOf("categories");
    signIn("owner@corner.test");
    const Json& variant = business.catalogue.products[0]["variants"][0];
    const QString path = QStringLiteral("variants/") + QString::fromStdString(variant["id"]);
    // Copied as a string before the edits, because the variant is a reference into the live
    // catalogue and its barcode list changes under it.
    const std::string gone = variant["barcodes"][0]["id"];
    EXPECT_EQ(backOffice("PATCH", path, {{"price", 999}}).first, 200);
    const Json added =
        backOffice("POST", path + QStringLiteral("/barcodes"), {{"code", "2900000000017"}})
            .second["data"];
    EXPECT_LT(
        backOffice("DELETE", QStringLiteral("barcodes/") + QString::fromStdString(gone)).first,
        300);

    // One row, although the variant's barcodes changed too: those changes travel in the barcode
    // stream.
    const Json changed = since("variants", variants);
    ASSERT_EQ(changed.size(), 1u) << changed.dump();
    EXPECT_EQ(changed[0]["id"], variant["id"]);
    EXPECT_EQ(changed[0]["price"], 999);
    // Changes come in the order they were made, the added code first and the removed one second.
    const Json coded = since("barcodes", codes);
    ASSERT_EQ(coded.size(), 2u) << coded.dump();
    EXPECT_EQ(coded[0]["id"], added["id"]);
    EXPECT_EQ(coded[0]["code"], "2900000000017");
    EXPECT_EQ(coded[0]["variant_id"], variant["id"]);
    // A removed barcode is still sent, as a row with its deletion time, so that a till which
    // already holds it learns that it is gone.
    EXPECT_EQ(coded[1]["id"], gone);
    EXPECT_TRUE(coded[1]["deleted_at"].is_string());
    // Editing a variant does not bring its product down again.
    EXPECT_TRUE(since("products", products).empty());

    const auto [made, category] =
        backOffice("POST", QStringLiteral("categories"), {{"name", "Garden and outdoors"}});
    EXPECT_EQ(made, 201) << category.dump();
    const Json listed = since("categories", categories);
    ASSERT_EQ(listed.size(), 1u) << listed.dump();
    EXPECT_EQ(listed[0]["id"], category["data"]["id"]);
    EXPECT_EQ(listed[0]["name"], "Garden and outdoors");
}

// A customer's account and the books move together: an invoice raises the customer's balance
// and the receivables alike, a payment lowers both and fills the account paid into, and a void
// takes its invoice off both.
TEST_F(BusinessTest, ACustomersInvoicesAndPaymentsMoveTheReceivablesInTheBooks)
{
    business.accounting.started = true;
    signIn("owner@corner.test");
    const std::string customer = business.customers.customers[0]["id"];
    // Reads the customer's stored balance at each call, to be compared with the receivables
    // account after each step.
    const auto owed = [&] {
        return business.customers.customer(customer)->value("balance", std::int64_t{0});
    };
    const auto booked = [&](const char* account) { return balanceOf(business, account); };
    // Two units at 1500, so each call bills 3000. It returns the invoice's data, whose id the void
    // needs.
    const auto invoice = [&] {
        const auto [status, answer] = backOffice(
            "POST", QStringLiteral("customer-invoices"),
            {{"customer_id", customer},
             {"invoice_date", "2023-11-14"},
             {"lines",
              {{{"description", "Care home order"}, {"quantity", "2"}, {"unit_price", 1500}}}}});
        EXPECT_EQ(status, 201) << answer.dump();
        return answer["data"];
    };
    const std::int64_t customerBefore = owed(), receivables = booked("acc-receivables"),
                       sales = booked("acc-sales"), bank = booked("acc-bank");

    invoice();
    EXPECT_EQ(owed(), customerBefore + 3000);
    EXPECT_EQ(booked("acc-receivables"), receivables + 3000);
    EXPECT_EQ(booked("acc-sales"), sales - 3000) << "income on the credit side";

    // A payment of 1000 against the 3000 billed leaves 2000 owed, and the bank gains the 1000.
    EXPECT_EQ(backOffice("POST", QStringLiteral("customer-receipts"),
                         {{"customer_id", customer},
                          {"amount", 1000},
                          {"account_id", "acc-bank"},
                          {"method", "bank"}})
                  .first,
              201);
    EXPECT_EQ(owed(), customerBefore + 2000);
    EXPECT_EQ(booked("acc-receivables"), receivables + 2000);
    EXPECT_EQ(booked("acc-bank"), bank + 1000);

    // A second invoice takes the debt from 2000 to 5000 and its void brings it back, so the
    // figures expected below are those from after the payment.
    const Json second = invoice();
    EXPECT_EQ(backOffice("POST",
                         QStringLiteral("customer-invoices/%1/void")
                             .arg(QString::fromStdString(second.value("id", ""))),
                         {{"reason", "Sent twice"}})
                  .first,
              200);
    EXPECT_EQ(owed(), customerBefore + 2000);
    EXPECT_EQ(booked("acc-receivables"), receivables + 2000);
}

// Checks the staff list a till gets against the team kept in the back office: who is on it, who
// may sign in with a PIN, and how both change when a member is suspended or added.
TEST_F(BusinessTest, TheStaffPullFollowsTheTeamAndListsOnlyWhoSells)
{
    // Asks for the bootstrap again at each call, so a change to the team shows up in the next
    // list.
    const auto staffIds = [this] {
        std::vector<std::string> ids;
        const Json bootstrap = device("GET", QStringLiteral("device/bootstrap")).second;
        for (const Json& member : bootstrap["data"]["staff"]["staff"])
            ids.push_back(member.value("id", ""));
        return ids;
    };
    // The status, and the code of a refusal.
    const auto pinSignIn = [this](const std::string& id, const std::string& pin) {
        const auto [status, answer] = device("POST", QStringLiteral("device/staff-sessions"),
                                             {{"user_id", id}, {"pin", pin}});
        // A sign-in that works gives an empty code, which lets one comparison check status and
        // reason together.
        return std::pair(status, status == 200 ? std::string() : answer.value("code", ""));
    };
    const std::pair signedIn(200, std::string());
    // Activated before any PIN is tried. Once the business holds an activation, the fixture's
    // send() adds its epoch to the requests.
    device("POST", QStringLiteral("device/activation"));
    signIn("owner@corner.test");
    std::string lena, clerk;
    // The staff list and the PIN sign-in go by id, so the two members are first found by email in
    // the team.
    for (const app::TeamMember& member : awaitTask(app::team_api::members(api)).items) {
        if (member.email == "lena@corner.test")
            lena = member.id;
        if (member.email == "stock@corner.test")
            clerk = member.id;
    }
    ASSERT_FALSE(lena.empty());
    const std::vector<std::string> before = staffIds();
    EXPECT_NE(std::find(before.begin(), before.end(), lena), before.end());
    EXPECT_EQ(std::find(before.begin(), before.end(), clerk), before.end())
        << "a stock clerk sells nothing";
    EXPECT_EQ(pinSignIn(lena, "3333"), signedIn);

    awaitTask(app::team_api::suspend(api, lena, "Till short"));
    const std::vector<std::string> suspended = staffIds();
    EXPECT_EQ(std::find(suspended.begin(), suspended.end(), lena), suspended.end());
    EXPECT_EQ(pinSignIn(lena, "3333"), std::pair(422, std::string("account_suspended")))
        << "her own PIN: told she is suspended";
    EXPECT_EQ(pinSignIn(lena, "0000"), std::pair(422, std::string("pin_invalid")))
        << "a wrong PIN tells nobody her standing";

    // A new cashier at the store with a PIN is on the next staff list and can sign in at once,
    // with no new activation.
    const app::TeamMember added = awaitTask(app::team_api::add(api,
                                                               {"Rui Costa",
                                                                "rui@corner.test",
                                                                "rui-pass-1",
                                                                core::StaffRole::cashier,
                                                                {"loc-1"},
                                                                "7777"}));
    const std::vector<std::string> grown = staffIds();
    EXPECT_NE(std::find(grown.begin(), grown.end(), added.id), grown.end());
    EXPECT_EQ(pinSignIn(added.id, "7777"), signedIn);
}

// The business keeps each shift a till opens and what its close said, however often the till
// sends them; a close that arrives before its opening (sent from another batch) is kept too.
TEST_F(BusinessTest, TheShiftsATillSendsAreKeptWithTheirClose)
{
    Json closed = record("r-2", "shift.closed",
                         {{"shift_id", "shift-1"},
                          {"number", "Z-1"},
                          {"expected_cash", 5000},
                          {"sale_count", 3},
                          {"net", 4500}});
    // record() gives all records the same time. The close is moved an hour on so that the opening
    // and closing times can be told apart.
    closed["occurred_at"] = "2023-11-14T23:00:00.000Z";
    // The close of shift-2 has no opening at all, while shift-1 gets both in the usual order.
    push(Json::array(
        {record("r-9", "shift.closed", {{"shift_id", "shift-2"}, {"number", "Z-2"}}),
         record("r-1", "shift.opened", {{"shift_id", "shift-1"}, {"opening_cash", 500}}), closed}));
    // The same record id sent again, with another amount on purpose: if the repeat were applied,
    // the opening cash would read 9 instead of 500.
    push(Json::array(
        {record("r-1", "shift.opened", {{"shift_id", "shift-1"}, {"opening_cash", 9}})}));

    // Two shifts from four records: the close joined its opening, and the repeat made no new row.
    ASSERT_EQ(business.shifts.size(), 2u) << business.shifts.dump();
    const Json& shift = *rowById(business.shifts, "shift-1");
    EXPECT_EQ(shift["opening_cash"], 500);
    EXPECT_EQ(shift["opened_at"], "2023-11-14T22:00:00.000Z");
    EXPECT_EQ(shift["closed_at"], "2023-11-14T23:00:00.000Z");
    EXPECT_EQ(shift["number"], "Z-1");
    EXPECT_EQ(shift["expected_cash"], 5000);
    EXPECT_EQ(rowById(business.shifts, "shift-2")->value("number", ""), "Z-2");
}

// A cart put aside at a till is listed by the held sales pull until a record says it was resumed.
TEST_F(BusinessTest, AHeldSaleSentIsListedBackUntilATillTakesIt)
{
    const Json held = {{"held_sale_id", "held-1"},
                       {"shift_id", "shift-1"},
                       {"label", "Blue coat"},
                       {"lines",
                        {{{"variant_id", "v1"},
                          {"pack_size_id", nullptr},
                          {"quantity", "1.000"},
                          {"line_discount", nullptr}}}},
                       {"cart_discount", nullptr}};
    push(Json::array({record("r-1", "held_sale.created", held)}));
    Json listed = device("GET", QStringLiteral("device/pull/held_sales")).second;
    ASSERT_EQ(listed["data"]["rows"].size(), 1u);
    // The lines come back under "cart" just as they were sent, so a till can rebuild the sale from
    // them.
    EXPECT_EQ(listed["data"]["rows"][0]["cart"]["lines"], held["lines"]);

    // The resume names the held sale by its own id, not by the id of the record that created it.
    push(Json::array({record("r-2", "held_sale.resumed", {{"held_sale_id", "held-1"}})}));
    listed = device("GET", QStringLiteral("device/pull/held_sales")).second;
    EXPECT_TRUE(listed["data"]["rows"].empty());
}

// Receiving an order adds stock and debt together. A transfer leaves one place when it is sent and
// reaches the other when it is received, so in between its units are counted at neither.
TEST_F(BusinessTest, GoodsInRaiseStockAndWhatIsOwedTransfersMoveItWhenReceived)
{
    signIn("owner@corner.test");
    const Json& variant = business.catalogue.products[0]["variants"][0];
    const std::string id = variant.value("id", "");
    const auto stockAt = [&](const char* place) {
        return Decimal::parse(business.catalogue.stockOf(id, place));
    };
    const Decimal store = stockAt("loc-1");
    // The reference is to the order as the business stores it, so the status set below is what the
    // server sees when the goods arrive.
    Json& order = business.purchasing.addOrder(
        "sup-1", "loc-1",
        Json::array({{{"variant_id", id}, {"quantity", "10"}, {"unit_cost", 70}}}));
    order["status"] = "ordered";
    // Read after the order is made, so the difference below is owed to the receipt alone: 10 units
    // at 70 make 700.
    const std::int64_t owed = business.purchasing.balanceOf("sup-1");
    const auto [received, answer] = backOffice(
        "POST", QStringLiteral("goods-receipts"),
        {{"purchase_order_id", order["id"]},
         {"items", {{{"purchase_order_item_id", order["items"][0]["id"]}, {"quantity", "10"}}}}});
    EXPECT_EQ(received, 201) << answer.dump();
    EXPECT_EQ(stockAt("loc-1"), store.add(Decimal::fromInt(10), 3));
    EXPECT_EQ(business.purchasing.balanceOf("sup-1"), owed + 700);

    const auto transfersIn = [this] {
        return backOffice("GET", QStringLiteral("stock-movements?type=transfer_in&per_page=100"))
            .second["data"]
            .size();
    };
    const std::size_t inBefore = transfersIn();
    const Decimal warehouse = stockAt("loc-warehouse");
    // Read again after the receipt, as the store now holds the 10 units that came in.
    const Decimal here = stockAt("loc-1");
    const Json transfer = backOffice("POST", QStringLiteral("transfers"),
                                     {{"from_location_id", "loc-warehouse"},
                                      {"to_location_id", "loc-1"},
                                      {"items", {{{"variant_id", id}, {"quantity", "4"}}}}})
                              .second["data"];
    const QString path =
        QStringLiteral("transfers/") + QString::fromStdString(transfer.value("id", ""));
    // Sending takes the 4 units out of the warehouse and leaves the store's stock as it was.
    backOffice("POST", path + QStringLiteral("/send"));
    EXPECT_EQ(stockAt("loc-warehouse"), warehouse.add(Decimal::fromInt(-4), 3));
    EXPECT_EQ(stockAt("loc-1"), here) << "on its way";
    backOffice("POST", path + QStringLiteral("/receive"));
    EXPECT_EQ(stockAt("loc-1"), here.add(Decimal::fromInt(4), 3));
    // The transfer has one line, so it adds one incoming movement, made by the time it is
    // received.
    EXPECT_EQ(transfersIn(), inBefore + 1);
}

// Closes October, then posts the same entry on a day inside it and on the day after its end.
TEST_F(BusinessTest, NothingIsPostedIntoAClosedPeriod)
{
    signIn("owner@corner.test");
    EXPECT_LT(backOffice("POST", QStringLiteral("accounting/periods/close"),
                         {{"starts_on", "2023-10-01"}, {"ends_on", "2023-10-31"}})
                  .first,
              300);
    // Debit and credit are both 500, so the entry balances and the date alone decides whether it
    // is taken.
    const Json lines = {{{"account_id", "acc-cash"}, {"debit", 500}, {"credit", 0}},
                        {{"account_id", "acc-sales"}, {"debit", 0}, {"credit", 500}}};
    EXPECT_EQ(backOffice("POST", QStringLiteral("accounting/journals"),
                         {{"entry_date", "2023-10-15"}, {"memo", "Late"}, {"lines", lines}})
                  .first,
              422);
    // 1 November is the first day after the closed period, which shows that the close reaches no
    // further than its last day.
    EXPECT_EQ(backOffice("POST", QStringLiteral("accounting/journals"),
                         {{"entry_date", "2023-11-01"}, {"memo", "In time"}, {"lines", lines}})
                  .first,
              201);
}

// An expense or an invoice voided in the back office would reverse its entry inside a closed
// period: refused as a reversal there is. A till's void is done already: its reversal goes into
// today's period and leaves the closed one as it was.
TEST_F(BusinessTest, NoVoidReversesAnEntryInsideAClosedPeriod)
{
    business.accounting.started = true;
    signIn("owner@corner.test");
    // Creates something in the back office and returns its id as a QString, ready to go into the
    // void paths below.
    const auto made = [&](const char* path, const Json& body) {
        const auto [status, answer] = backOffice("POST", QString::fromLatin1(path), body);
        EXPECT_EQ(status, 201) << answer.dump();
        return QString::fromStdString(answer["data"].value("id", ""));
    };
    // The expense, the invoice and the sale are all dated 15 October and made before the close.
    // Afterwards entries with that date would be refused.
    const QString expense = made("expenses",
                                 {{"expense_date", "2023-10-15"},
                                  {"account_id", "acc-cost"},
                                  {"amount", 700},
                                  {"paid_from_account_id", "acc-cash"}});
    const QString invoice =
        made("customer-invoices",
             {{"customer_id", business.customers.customers[0]["id"]},
              {"invoice_date", "2023-10-15"},
              {"lines", {{{"description", "Order"}, {"quantity", "1"}, {"unit_price", 900}}}}});
    // A sale without lines, so only its 400 in cash is booked and no stock or cost is involved.
    Json sold = record("r-1", "sale.completed",
                       {{"sale_id", "sale-1"},
                        {"number", "R-1"},
                        {"lines", Json::array()},
                        {"tax_total", 0},
                        {"total", 400},
                        {"payments", {{{"method", "cash"}, {"amount", 400}}}}});
    sold["occurred_at"] = "2023-10-15T10:00:00.000Z";
    push(Json::array({sold}));
    // The close is asserted because the refusals below mean nothing if the period is still open.
    ASSERT_LT(backOffice("POST", QStringLiteral("accounting/periods/close"),
                         {{"starts_on", "2023-10-01"}, {"ends_on", "2023-10-31"}})
                  .first,
              300);
    // A full copy, not a reference, since it is compared with the live list after the refused
    // voids.
    const Json journalsBefore = business.ledger.journals;

    for (const QString& path : {QStringLiteral("expenses/%1/void").arg(expense),
                                QStringLiteral("customer-invoices/%1/void").arg(invoice)}) {
        const auto [status, answer] = backOffice("POST", path, {{"reason", "Twice"}});
        EXPECT_EQ(status, 422) << path.toStdString();
        // The refusal is reported under "entry", which ties it to the booking and not to the
        // reason sent along.
        EXPECT_TRUE(answer["errors"].contains("entry")) << answer.dump();
    }
    EXPECT_EQ(business.ledger.journals, journalsBefore) << "nothing reversed";
    // A refused void must leave the document itself alone too. If it were marked as voided with no
    // reversal, it would no longer agree with the books.
    EXPECT_TRUE(
        rowById(business.accounting.expenses, expense.toStdString())->at("voided_at").is_null());
    EXPECT_TRUE(
        rowById(business.customers.invoices, invoice.toStdString())->at("voided_at").is_null());

    // The sale lies in the closed October, but the void is dated 14 November by record(), so its
    // reversal falls in an open period and adds one entry.
    push(Json::array({record("r-2", "sale.voided", {{"sale_id", "sale-1"}, {"reason", "Wrong"}})}));
    ASSERT_EQ(business.ledger.journals.size(), journalsBefore.size() + 1);
    // The newest entry is at the front. Its date and its link to the entry it reverses show that
    // the October entry was answered by a new one and not changed.
    const Json& reversal = business.ledger.journals.front();
    EXPECT_EQ(reversal["entry_date"], "2023-11-14");
    EXPECT_FALSE(reversal["reversal_of_id"].is_null());
}

} // namespace
} // namespace pos::test
