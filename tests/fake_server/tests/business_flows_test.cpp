// What one side of the demo business does, seen from the other: a till's sale in Today and the
// stock, the team's changes on the till's staff pull, held sales listed back, goods in and
// moved, and the books' closed periods.
#include "tests/fake_server/tests/business_fixture.h"

#include "pos_core/decimal.h"

namespace pos::test {
namespace {

using core::Decimal;
using Json = nlohmann::ordered_json;

// The row of the till's pull of `stream` whose `key` is `value`; null when none is.
Json pulledRow(const Json& page, const char* key, const std::string& value)
{
    for (const Json& row : page["data"]["rows"])
        if (row.value(key, "") == value)
            return row;
    return nullptr;
}

Json saleOf(const std::vector<std::pair<std::string, std::int64_t>>& variants)
{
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
    return {{"sale_id", "sale-1"},
            {"number", "R-1"},
            {"lines", lines},
            {"discount_total", 0},
            {"tax_total", 0},
            {"total", total},
            {"payments", {{{"method", "card"}, {"amount", total}}}}};
}

TEST_F(BusinessTest, TwoItemsSoldByBarcodeShowInTodayAndLowerTheStockTheTillPullsNext)
{
    const Json barcodes = device("GET", QStringLiteral("device/pull/barcodes")).second;
    const std::string first = pulledRow(barcodes, "code", demoBarcodes()[0].code)["variant_id"];
    const std::string second = pulledRow(barcodes, "code", demoBarcodes()[4].code)["variant_id"];
    const Json stockBefore = device("GET", QStringLiteral("device/pull/stock_levels")).second;
    const std::size_t cursor = stockBefore["data"]["cursor"].get<std::size_t>();
    signIn("owner@corner.test");
    const app::TodayReport before = awaitTask(api.today());
    const auto salesMoved = [this] {
        return backOffice("GET", QStringLiteral("stock-movements?type=sale&per_page=100"))
            .second["data"]
            .size();
    };
    const std::size_t movedBefore = salesMoved();

    push(Json::array({record("r-1", "sale.completed", saleOf({{first, 250}, {second, 1290}}))}));

    const app::TodayReport after = awaitTask(api.today());
    EXPECT_EQ(after.today.sales, before.today.sales + 1);
    EXPECT_EQ(after.today.net, before.today.net + 1540);
    const Json changed =
        device("GET", QStringLiteral("device/pull/stock_levels?cursor=") + QString::number(cursor))
            .second;
    for (const std::string& variant : {first, second}) {
        const Json was = pulledRow(stockBefore, "variant_id", variant);
        const Json now = pulledRow(changed, "variant_id", variant);
        ASSERT_TRUE(now.is_object()) << variant;
        EXPECT_EQ(Decimal::parse(now.value("quantity", "")),
                  Decimal::parse(was.value("quantity", "")).add(Decimal::fromInt(-1), 3));
    }
    EXPECT_EQ(salesMoved(), movedBefore + 2);
    const auto salesOn = [this](const char* from, const char* to) {
        return backOffice("GET", QStringLiteral("reports/sales?from=%1&to=%2").arg(from, to))
            .second["data"]["current"]["sales"]
            .get<std::int64_t>();
    };
    EXPECT_EQ(salesOn("2023-11-14", "2023-11-14"), after.today.sales);
    EXPECT_EQ(salesOn("2023-11-13", "2023-11-13"), 4) << "yesterday's four";
    EXPECT_EQ(salesOn("2023-11-01", "2023-11-12"), 0);
    EXPECT_EQ(business.ledger.journals[0].value("memo", ""), "Sale R-1");
}

TEST_F(BusinessTest, TheStaffPullFollowsTheTeamAndListsOnlyWhoSells)
{
    const auto staffIds = [this] {
        std::vector<std::string> ids;
        const Json bootstrap = device("GET", QStringLiteral("device/bootstrap")).second;
        for (const Json& member : bootstrap["data"]["staff"]["staff"])
            ids.push_back(member.value("id", ""));
        return ids;
    };
    const auto pinSignIn = [this](const std::string& id, const std::string& pin) {
        return device("POST", QStringLiteral("device/staff-sessions"),
                      {{"user_id", id}, {"pin", pin}})
            .first;
    };
    device("POST", QStringLiteral("device/activation"));
    signIn("owner@corner.test");
    std::string lena, clerk;
    for (const app::TeamMember& member : awaitTask(api.team())) {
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
    EXPECT_EQ(pinSignIn(lena, "3333"), 200);

    awaitTask(api.suspendTeamMember(lena, "Till short"));
    const std::vector<std::string> suspended = staffIds();
    EXPECT_EQ(std::find(suspended.begin(), suspended.end(), lena), suspended.end());
    EXPECT_EQ(pinSignIn(lena, "3333"), 422);

    const app::TeamMember added = awaitTask(api.addTeamMember(
        {"Rui Costa", "rui@corner.test", "rui-pass-1", "cashier", {"loc-1"}, "7777"}));
    const std::vector<std::string> grown = staffIds();
    EXPECT_NE(std::find(grown.begin(), grown.end(), added.id), grown.end());
    EXPECT_EQ(pinSignIn(added.id, "7777"), 200);
}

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
    EXPECT_EQ(listed["data"]["rows"][0]["cart"]["lines"], held["lines"]);

    push(Json::array({record("r-2", "held_sale.resumed", {{"held_sale_id", "held-1"}})}));
    listed = device("GET", QStringLiteral("device/pull/held_sales")).second;
    EXPECT_TRUE(listed["data"]["rows"].empty());
}

TEST_F(BusinessTest, GoodsInRaiseStockAndWhatIsOwedTransfersMoveItWhenReceived)
{
    signIn("owner@corner.test");
    const Json& variant = business.catalogue.products[0]["variants"][0];
    const std::string id = variant.value("id", "");
    const auto stockAt = [&](const char* place) {
        return Decimal::parse(business.catalogue.stockOf(id, place));
    };
    const Decimal store = stockAt("loc-1");
    Json& order = business.purchasing.addOrder(
        "sup-1", "loc-1",
        Json::array({{{"variant_id", id}, {"quantity", "10"}, {"unit_cost", 70}}}));
    order["status"] = "ordered";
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
    const Decimal here = stockAt("loc-1");
    const Json transfer = backOffice("POST", QStringLiteral("transfers"),
                                     {{"from_location_id", "loc-warehouse"},
                                      {"to_location_id", "loc-1"},
                                      {"items", {{{"variant_id", id}, {"quantity", "4"}}}}})
                              .second["data"];
    const QString path =
        QStringLiteral("transfers/") + QString::fromStdString(transfer.value("id", ""));
    backOffice("POST", path + QStringLiteral("/send"));
    EXPECT_EQ(stockAt("loc-warehouse"), warehouse.add(Decimal::fromInt(-4), 3));
    EXPECT_EQ(stockAt("loc-1"), here) << "on its way";
    backOffice("POST", path + QStringLiteral("/receive"));
    EXPECT_EQ(stockAt("loc-1"), here.add(Decimal::fromInt(4), 3));
    EXPECT_EQ(transfersIn(), inBefore + 1);
}

TEST_F(BusinessTest, NothingIsPostedIntoAClosedPeriod)
{
    signIn("owner@corner.test");
    EXPECT_LT(backOffice("POST", QStringLiteral("accounting/periods/close"),
                         {{"starts_on", "2023-10-01"}, {"ends_on", "2023-10-31"}})
                  .first,
              300);
    const Json lines = {{{"account_id", "acc-cash"}, {"debit", 500}, {"credit", 0}},
                        {{"account_id", "acc-sales"}, {"debit", 0}, {"credit", 500}}};
    EXPECT_EQ(backOffice("POST", QStringLiteral("accounting/journals"),
                         {{"entry_date", "2023-10-15"}, {"memo", "Late"}, {"lines", lines}})
                  .first,
              422);
    EXPECT_EQ(backOffice("POST", QStringLiteral("accounting/journals"),
                         {{"entry_date", "2023-11-01"}, {"memo", "In time"}, {"lines", lines}})
                  .first,
              201);
}

} // namespace
} // namespace pos::test
