// What the demo pharmacy owes its suppliers, as `make fake-server` serves it to a manager: the
// purchasing screens' ageing, the accounting's opening preview and the payables account tell
// one figure, and the chart they stand in balances.
#include "pos_app/manager/manager_api.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_accounting.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_ledger.h"
#include "tests/support/demo_products.h"
#include "tests/support/demo_purchasing.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_purchasing.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QNetworkAccessManager>

#include <algorithm>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

class DemoPayablesTest : public ::testing::Test {
protected:
    DemoPayablesTest()
    {
        // As the demo server seeds them, in its order.
        const QDate today = QDate::currentDate();
        seedDemoBusiness(server, accounts);
        seedDemoBackOffice(server.business(), catalogue);
        seedDemoProducts(catalogue);
        seedDemoLedger(ledger, catalogue, today);
        seedDemoPurchasing(catalogue, purchasing);
        seedDemoAccounting(accounting, catalogue, purchasing, today);
        const auto& manager = *std::find_if(demoPeople().begin(), demoPeople().end(),
                                            [](const auto& p) { return p.role == "manager"; });
        token = awaitTask(api.signIn({"corner", std::nullopt, "Till", manager.email, demoPassword}))
                    .token;
    }
    Json get(const QString& path) { return awaitTask(api.getJson(path)).at("data"); }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    FakeCatalogue catalogue{server, backOffice};
    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    FakePurchasing purchasing{server, backOffice, catalogue};
    QNetworkAccessManager http;
    std::string token;
    app::ManagerApi api{app::ApiClient(server.address(), http, [this]() -> std::optional<QString> {
        return QString::fromStdString(token);
    })};
};

TEST_F(DemoPayablesTest, EveryScreenTellsOneFigureOfWhatTheSuppliersAreOwed)
{
    const Json ageing = get(QStringLiteral("payables/ageing"));
    const std::int64_t owed = ageing["totals"]["total"].get<std::int64_t>();
    std::int64_t owedToThoseOwed = 0;
    std::int64_t credit = 0;
    for (const Json& supplier : ageing["suppliers"]) {
        const std::int64_t total = supplier["total"].get<std::int64_t>();
        (total > 0 ? owedToThoseOwed : credit) += std::abs(total);
    }
    ASSERT_GT(owed, 0);
    ASSERT_GT(credit, 0) << "the demo shows a supplier in credit too";

    const Json preview = get(QStringLiteral("accounting/status"))["preview"];
    EXPECT_EQ(preview["payables"], owedToThoseOwed);
    EXPECT_EQ(preview["supplier_credit"], credit);

    const Json chart = get(QStringLiteral("accounting/accounts"));
    std::int64_t sum = 0;
    for (const Json& account : chart) {
        sum += account["balance"].get<std::int64_t>();
        if (account["system_key"] == "payables")
            EXPECT_EQ(account["balance"], -owed) << "a credit balance";
        if (account["system_key"] == "inventory")
            EXPECT_EQ(preview["inventory"], account["balance"]);
    }
    EXPECT_EQ(sum, 0) << "the trial balance balances";
}

} // namespace
} // namespace pos::test
