// The demo pharmacy's day as `make fake-server` serves it: the owner's today report, figured from
// the day's sales, reads with everything the home shows.
#include "pos_app/manager/manager_api.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_corner_pharmacy.h"
#include "tests/support/fake_whole_business.h"
#include "pos_app/manager/sales_report_client.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

namespace pos::test {
namespace {

// 2023-11-14 22:13:20 UTC: late in the day, so the seeded sales spread over most of it.
constexpr std::int64_t demoNow = 1'700'000'000'000;

class DemoTodayTest : public ::testing::Test {
protected:
    DemoTodayTest()
    {
        business.server.business().serverTimeMs = demoNow;
        seedCornerPharmacy(business);
    }

    void signIn(const char* email)
    {
        token = awaitTask(api.signIn({"corner", std::nullopt, "Till", email, demoPassword})).token;
    }

    FakeWholeBusiness business;
    QNetworkAccessManager http;
    std::string token;
    app::ManagerApi api{
        app::ApiClient(business.server.address(), http, [this]() -> std::optional<QString> {
            return QString::fromStdString(token);
        })};
};

TEST_F(DemoTodayTest, TheOwnersReportHasTwelveSellersTwoStoresAndYesterdayByNow)
{
    signIn("owner@corner.test");
    const app::TodayReport report = awaitTask(app::loadTodayReport(api));
    ASSERT_EQ(report.bestSellers.size(), 12u);
    int equalPairs = 0;
    for (std::size_t i = 1; i < report.bestSellers.size(); ++i)
        equalPairs += report.bestSellers[i].revenue == report.bestSellers[i - 1].revenue;
    EXPECT_EQ(equalPairs, 1) << "two best sellers of equal revenue";
    EXPECT_EQ(report.locations.size(), 2u);
    EXPECT_GT(report.yesterday.net, 0);
    EXPECT_EQ(report.today.returnsCount, 1);
    EXPECT_TRUE(report.today.averageSale);
}

} // namespace
} // namespace pos::test
