// What the demo pharmacy owes its suppliers and is owed by its customers, as `make fake-server`
// serves it to a manager: the purchasing screens' ageing and statements, the accounting's
// opening preview and expenses, the customers' balances and the accounts of the chart tell one
// figure each, and the chart they stand in balances.
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_core/json.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_accounting.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_customers.h"
#include "tests/support/demo_ledger.h"
#include "tests/support/demo_products.h"
#include "tests/support/demo_purchasing.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_ledger.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/fake_sales_reports.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QNetworkAccessManager>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pos::test {
namespace {

// Seeds the fakes with the demo pharmacy, signs in as its manager over HTTP, and then compares
// what different screens answer about the same money. Each test reads one figure by two or more
// routes and expects them to agree, so no amount of the demo data is written down here and the
// seeds may change freely as long as they stay consistent. Chart balances are signed, debits
// positive and credits negative, which is why liabilities and income are negated before they are
// compared with a report. The constructor seeds before it signs in, and the token it keeps is read
// again by each later call.
class DemoPayablesTest : public ::testing::Test {
protected:
    DemoPayablesTest()
    {
        // As the demo server seeds them, in its order.
        const QDate today = QDate::currentDate();
        seedDemoBusiness(server, accounts);
        seedDemoBackOffice(server.business(), catalogue);
        seedDemoProducts(catalogue);
        // Shares one `today` with the accounting seed below, so a run that crosses midnight cannot
        // date the two by different days.
        seedDemoLedger(ledger, catalogue, today);
        seedDemoPurchasing(catalogue, purchasing);
        seedDemoCustomers(catalogue, customers, reports);
        // Comes last because it is handed the catalogue, purchasing and customers that the calls
        // above have filled.
        seedDemoAccounting(accounting, catalogue, purchasing, customers, today);
        // The result is dereferenced unchecked, so the demo people must include someone with the
        // role "manager".
        const auto& manager = *std::find_if(demoPeople().begin(), demoPeople().end(),
                                            [](const auto& p) { return p.role == "manager"; });
        token = awaitTask(api.signIn({"corner", std::nullopt, "Till", manager.email, demoPassword}))
                    .token;
    }
    Json get(const QString& path)
    {
        // `at` throws when the answer has no "data", so a refused shape fails the test here and
        // not later as an odd figure.
        return awaitTask(app::ManagerJson::getJson(api, path)).at("data");
    }
    Json chartAccount(const char* systemKey)
    {
        // Looks the account up by its system key and not by its id or code, which the demo may
        // choose freely. With no match the result is null, whose "balance" equals no number, so
        // the comparison fails.
        for (const Json& account : get(QStringLiteral("accounting/accounts")))
            if (account["system_key"] == systemKey)
                return account;
        return nullptr;
    }

    // The order of these members matters: each fake takes references to those declared above it,
    // and members are constructed from top to bottom.
    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    FakeCatalogue catalogue{server, backOffice};
    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
    FakePurchasing purchasing{server, backOffice, catalogue};
    FakeCustomers customers{server, backOffice};
    FakeSalesReports reports{server, backOffice};
    QNetworkAccessManager http;
    std::string token;
    // The client asks for the token at each request through this callback, so it can be built
    // while `token` is still empty and picks up the one the constructor stores later.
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
    // Splits the signed totals by sign, because the preview gives debts and credits under two
    // keys, both positive. Suppliers at 500 and -200 make 500 owed and 200 in credit, while the
    // ageing's own total is compared with the chart below.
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
        // Balances carry their side as a sign, so adding up the whole chart must give zero: 700 of
        // debits and 700 of credits sum to 700 - 700.
        sum += account["balance"].get<std::int64_t>();
        if (account["system_key"] == "payables")
            EXPECT_EQ(account["balance"], -owed) << "a credit balance";
        // Stock is an asset with a debit balance, so unlike the payables it is compared without
        // changing the sign.
        if (account["system_key"] == "inventory")
            EXPECT_EQ(preview["inventory"], account["balance"]);
    }
    EXPECT_EQ(sum, 0) << "the trial balance balances";
}

TEST_F(DemoPayablesTest, TheCustomersAccountHoldsWhatTheCustomersOwe)
{
    // Reads all pages of the list, since a sum over the first page alone would miss customers. A
    // customer whose balance is absent or null is skipped and not counted as an error.
    std::int64_t owed = 0;
    for (const Json& customer :
         awaitTask(app::client_calls::everyPage(api, QStringLiteral("customers"))).items)
        if (const Json balance = customer.value("balance", Json()); balance.is_number_integer())
            owed += balance.get<std::int64_t>();
    ASSERT_GT(owed, 0);
    EXPECT_EQ(chartAccount("receivables")["balance"], owed) << "the accounting home's figure";
}

// The financial reports sum up to what their accounts say: the profit and loss to the income
// less the expenses, the trial balance and the balance sheet to equal sides, a report on a
// liability to what it holds.
TEST_F(DemoPayablesTest, EachFinancialReportSumsUpToWhatItsAccountsSay)
{
    // Income stands as a negative balance and expenses as positive ones, so subtracting both gives
    // the profit: income of -1000 and expenses of 400 make 1000 - 400 = 600.
    std::int64_t profit = 0;
    for (const Json& account : get(QStringLiteral("accounting/accounts")))
        if (account["type"] == "income" || account["type"] == "expense")
            profit -= account["balance"].get<std::int64_t>();
    ASSERT_GT(profit, 0) << "the demo pharmacy makes a profit";
    const auto report = [this](const char* key) {
        return get(QStringLiteral("accounting/reports/") + QLatin1String(key));
    };
    // Turns the whole summary into label and value pairs in the order shown, so an extra figure, a
    // renamed one or a changed order fails the comparison too.
    const auto figures = [](const Json& shown) {
        std::vector<std::pair<std::string, std::int64_t>> all;
        for (const Json& figure : shown["summary"])
            all.emplace_back(figure["label"].get<std::string>(),
                             figure["value"].get<std::int64_t>());
        return all;
    };
    using Figures = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(figures(report("profit-and-loss")), (Figures{{"Net profit", profit}}));
    // The closing row carries a profit in its credit cell. The assertion above that the profit is
    // positive is what makes this the right cell to look in.
    EXPECT_EQ(report("profit-and-loss")["rows"].back()["cells"]["credit"], profit);
    for (const char* balanced : {"trial-balance", "balance-sheet"}) {
        SCOPED_TRACE(balanced);
        // Kept in a variable because `total` refers into it; a reference into the temporary answer
        // would dangle.
        const Json shown = report(balanced);
        const Json& total = shown["rows"].back()["cells"];
        const std::int64_t debits = total["debit"].get<std::int64_t>();
        EXPECT_EQ(total["credit"], debits);
        EXPECT_EQ(figures(shown), (Figures{{"Debits", debits}, {"Credits", debits}}));
    }
    // Payables and output tax are liabilities with negative balances, so both are negated to match
    // the reports; the inventory further down is an asset and is not.
    EXPECT_EQ(figures(report("payables-ageing")),
              (Figures{{"Total", -chartAccount("payables")["balance"].get<std::int64_t>()}}));
    EXPECT_EQ(figures(report("tax-summary")),
              (Figures{{"Total", -chartAccount("output_tax")["balance"].get<std::int64_t>()}}));
    EXPECT_EQ(figures(report("stock-vs-ledger")),
              (Figures{{"Total", chartAccount("inventory")["balance"].get<std::int64_t>()}}));
}

// Every expense owed to a supplier is a bill on the supplier's statement, by date, and one the
// owner records later adds to it as it does to the books.
TEST_F(DemoPayablesTest, ASuppliersOwedExpensesStandOnItsStatementByDate)
{
    // Asks the server anew at each call, so the last check sees the expense recorded in between.
    const auto statement = [this] { return get(QStringLiteral("suppliers/sup-1/statement")); };
    const Json shown = statement();
    std::set<std::string> bills;
    std::string lastDate;
    for (const Json& entry : shown["entries"]) {
        // Dates are compared as text, which works for year-month-day strings. The empty starting
        // value sorts before them all, and equal dates are allowed.
        EXPECT_GE(entry["date"].get<std::string>(), lastDate) << "the account runs by date";
        lastDate = entry["date"];
        if (entry["type"] == "bill")
            bills.insert(entry["number"].get<std::string>());
    }
    int owedExpenses = 0;
    // Reads the fake's own expenses and not an answer. One without a paying account is still owed,
    // and the demo must owe all such expenses to this one supplier, or the name check fails.
    for (const Json& expense : accounting.expenses)
        if (expense["paid_from"].is_null()) {
            ++owedExpenses;
            EXPECT_EQ(expense["supplier"], shown["supplier"]["name"]);
            EXPECT_TRUE(bills.contains(expense["number"].get<std::string>()))
                << expense["number"] << " is on the supplier's statement";
        }
    // Without this the loop above would pass on a demo that has no owed expenses at all.
    ASSERT_GT(owedExpenses, 0);
    const Json ageing = get(QStringLiteral("payables/ageing"));
    // Takes the first supplier of the ageing, so the demo must list sup-1 first there.
    EXPECT_EQ(ageing["suppliers"][0]["total"], shown["closing_balance"]);

    // Names no account it was paid from, so the 1234 is owed and must raise the supplier's closing
    // balance by exactly that.
    awaitTask(app::ManagerJson::postJson(api, QStringLiteral("expenses"),
                                         Json{{"expense_date", "2026-12-18"},
                                              {"account_id", "acc-utilities"},
                                              {"amount", 1234},
                                              {"supplier_id", "sup-1"}}));
    EXPECT_EQ(statement()["closing_balance"].get<std::int64_t>(),
              shown["closing_balance"].get<std::int64_t>() + 1234);
}

} // namespace
} // namespace pos::test
