// The demo pharmacy's day as `make fake-server` serves it: the stock clerk signs in to the back
// office with their own role, and the today report reads with everything the home shows.
#include "pos_app/manager/manager_api.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_today.h"
#include "tests/support/fake_accounts.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

namespace pos::test {
namespace {

class DemoTodayTest : public ::testing::Test {
protected:
    DemoTodayTest()
    {
        seedDemoBusiness(server, accounts);
        seedDemoToday(server.business(), accounts, backOffice);
    }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    QNetworkAccessManager http;
    std::string token;
    app::ManagerApi api{app::ApiClient(server.address(), http, [this]() -> std::optional<QString> {
        return QString::fromStdString(token);
    })};
};

TEST_F(DemoTodayTest, TheStockClerkSignsInAndTheReportHasTwelveSellersAndTwoLocations)
{
    const auto signedIn =
        awaitTask(api.signIn({"corner", std::nullopt, "Till", "stock@corner.test", demoPassword}));
    EXPECT_EQ(signedIn.user.roles, std::vector<std::string>{"stock_clerk"});
    EXPECT_TRUE(server.business().staffPins.contains(signedIn.user.id));

    token = signedIn.token;
    const app::TodayReport report = awaitTask(api.today());
    ASSERT_EQ(report.bestSellers.size(), 12u);
    int equalPairs = 0;
    for (std::size_t i = 1; i < report.bestSellers.size(); ++i)
        equalPairs += report.bestSellers[i].revenue == report.bestSellers[i - 1].revenue;
    EXPECT_EQ(equalPairs, 1) << "two best sellers of equal revenue";
    EXPECT_EQ(report.locations.size(), 2u);
    EXPECT_GT(report.yesterday.net, 0);
    EXPECT_TRUE(report.today.averageSale);
}

} // namespace
} // namespace pos::test
