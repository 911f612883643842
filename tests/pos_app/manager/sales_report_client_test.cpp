// The sales report's reading on loopback: its requests in order, its figures, and what it makes
// of a broken or hostile answer.
#include "pos_app/manager/sales_report_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// The previous period carries only its net and no average is sent at all, so the first test can
// tell a figure left out from one read as zero. Tests that need other figures change a copy.
const Json sales = {{"current", {{"net", 9000}, {"sales", 10000}, {"returns", 1000}}},
                    {"previous", {{"net", 8000}}}};
// The quantity is sent as a text, which is read as a decimal; the revenue is a plain number.
const Json seller = {{"name", "Tea"}, {"quantity", "12.500"}, {"revenue", 4000}};

// Every report has a good answer from the start, so a test replaces just the one it is about and
// the rest of the load still succeeds.
class SalesReportClientTest : public SignedInManager {
protected:
    SalesReportClientTest()
    {
        answer("reports/sales", {{"data", sales}});
        answer("reports/profit", {{"data", {{"revenue", 10000}, {"margin_percent", 12.5}}}});
        answer("reports/best-sellers", {{"data", {seller}}});
        answer(
            "reports/inventory-value",
            {{"data", {{"total", 500}, {"locations", {{{"location", "Main"}, {"value", 500}}}}}}});
    }

    // The body is taken by value and copied into the handler, because the handler answers long
    // after this call has returned.
    void answer(const char* path, Json body)
    {
        server.on("GET", QString::fromLatin1(path),
                  [body](const RecordedRequest&) { return FakeAnswer::json(200, body); });
    }

    // The location id has a slash on purpose: it must reach the server as l%2F1 in the query.
    app::SalesReport load()
    {
        return awaitTask(app::loadSalesReport(
            api,
            {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("l/1")}));
    }
};

TEST_F(SalesReportClientTest, OneLoadAsksEachReportOfTheRangeAndReadsItsFigures)
{
    const app::SalesReport report = load();
    // Only report requests are gathered, cut down to what follows "/api/v1/", so other calls the
    // server has recorded do not matter.
    std::vector<std::string> asked;
    for (const RecordedRequest& r : server.requests())
        if (r.path.contains(QStringLiteral("/reports/")))
            asked.push_back(r.path.section(QStringLiteral("/api/v1/"), 1).toStdString() + "?" +
                            r.query.toStdString());
    // Comparing the whole list pins the order and the number of requests too. Only the sales ask
    // for a comparison, only the best sellers have a limit, and the stock value takes no dates.
    EXPECT_EQ(asked,
              (std::vector<std::string>{
                  "reports/sales?from=2024-03-01&to=2024-03-31&location_id=l%2F1&compare=1",
                  "reports/profit?from=2024-03-01&to=2024-03-31&location_id=l%2F1",
                  "reports/best-sellers?from=2024-03-01&to=2024-03-31&location_id=l%2F1&limit=20",
                  "reports/inventory-value?location_id=l%2F1"}));
    EXPECT_EQ(report.sales.net, 9000);
    EXPECT_EQ(report.sales.previousNet, 8000);
    EXPECT_FALSE(report.sales.averageSale);
    ASSERT_TRUE(report.profit);
    EXPECT_EQ(report.profit->marginPercent, QStringLiteral("12.5"));
    ASSERT_EQ(report.bestSellers.size(), 1u);
    EXPECT_EQ(report.bestSellers[0].quantity, core::Decimal::parse("12.500"));
    EXPECT_EQ(report.stockTotal, 500);
    // The answer does list a store, Main with 500; the record drops it and keeps just the total.
    EXPECT_TRUE(report.stores.empty()) << "one location chosen";
}

// Three ways to fail the load: a quantity in words, a net sent as the text "9000", which is not
// converted, and sales without their current period.
TEST_F(SalesReportClientTest, AFigureOrQuantityThatDoesNotReadFailsTheReport)
{
    Json words = seller;
    words["quantity"] = "a dozen";
    Json money = sales;
    money["current"]["net"] = "9000";
    for (const auto& [path, body] :
         {std::pair{"reports/best-sellers", Json{{"data", {words}}}},
          std::pair{"reports/sales", Json{{"data", money}}},
          std::pair{"reports/sales", Json{{"data", {{"previous", sales["previous"]}}}}}}) {
        SCOPED_TRACE(body.dump());
        // The fault answers one request on this path, ahead of the fixture's good answer.
        server.fault(FakeAnswer::json(200, body), QString::fromLatin1(path), 1);
        EXPECT_THROW(load(), core::TypeError);
        // Without this, a fault the load did not use up would answer in the next pass and blame
        // the wrong case.
        server.clearFaults();
    }
    // A profit the role may not see is left out, not a failure of the whole.
    server.fault(FakeAnswer::json(200, {{"data", {{"revenue", "secret"}}}}),
                 QStringLiteral("reports/profit"), 1);
    // A text in place of a figure fails the sales but only empties the profit: the load still
    // returns a report.
    EXPECT_FALSE(load().profit);
}

TEST_F(SalesReportClientTest, HostileAnswersReadOrFailPlainly)
{
    // Each load asks for all the reports, but only the named path answers badly, so a failure
    // belongs to that reading.
    expectHostileAnswersHeld(server, QStringLiteral("reports/sales"),
                             hostileRecordAnswers(sales, "period", "current"), [&] { load(); });
    expectHostileAnswersHeld(server, QStringLiteral("reports/best-sellers"),
                             hostileListAnswers(seller, false), [&] { load(); });
}

} // namespace
} // namespace pos::test
