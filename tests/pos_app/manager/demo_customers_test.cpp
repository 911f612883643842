// The demo pharmacy's customer accounts and sales figures as `make fake-server` serves them to
// a manager: statements that read as a ledger does, and reports whose figures agree at every
// store and in their exports.
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_core/json.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/demo_back_office.h"
#include "tests/support/demo_business.h"
#include "tests/support/demo_customers.h"
#include "tests/support/demo_products.h"
#include "tests/support/fake_accounts.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_sales_reports.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QNetworkAccessManager>

#include <algorithm>
#include <optional>
#include <set>

namespace pos::test {
namespace {

// Seeds a complete demo business, then reads it as a signed-in manager through raw JSON calls, so
// the checks see the figures as served and not as the app's record types present them.
class DemoCustomersTest : public ::testing::Test {
protected:
    DemoCustomersTest()
    {
        // The order matters to the data: products join the catalogue before seedDemoCustomers is
        // given that same catalogue, along with the customers and reports it fills.
        seedDemoBusiness(server, accounts);
        seedDemoBackOffice(server.business(), catalogue);
        seedDemoProducts(catalogue);
        seedDemoCustomers(catalogue, customers, reports);
        const auto& manager = *std::find_if(demoPeople().begin(), demoPeople().end(),
                                            [](const auto& p) { return p.role == "manager"; });
        token = awaitTask(api.signIn({"corner", std::nullopt, "Till", manager.email, demoPassword}))
                    .token;
    }
    Json get(const QString& path, app::ApiTexts query = {})
    {
        // at() throws when the answer has no data key, so a wrong answer fails the test at once
        // instead of passing on as null. The value is returned as a Json of its own, independent
        // of the answer it came from.
        return awaitTask(app::ManagerJson::getJson(api, path, query)).at("data");
    }
    // The query of the month so far, at `location` when there is one.
    static app::ApiTexts range(const std::optional<std::string>& location)
    {
        // The first of the month and today are both derived from one reading of the date. On the
        // 17th the period is the 1st to the 17th, and on the 1st it is a single day.
        const QDate today = QDate::currentDate();
        app::ApiTexts query{
            {QStringLiteral("from"), QDate(today.year(), today.month(), 1).toString(Qt::ISODate)},
            {QStringLiteral("to"), today.toString(Qt::ISODate)}};
        if (location)
            query.append({QStringLiteral("location_id"), QString::fromStdString(*location)});
        return query;
    }

    FakeBusinessServer server;
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    FakeCatalogue catalogue{server, backOffice};
    FakeCustomers customers{server, backOffice};
    FakeSalesReports reports{server, backOffice};
    QNetworkAccessManager http;
    std::string token;
    app::ManagerApi api{app::ApiClient(server.address(), http, [this]() -> std::optional<QString> {
        return QString::fromStdString(token);
    })};
};

TEST_F(DemoCustomersTest, StatementsRunByDateWithAPaidInvoiceAndTheNumbersOfTheirReceipts)
{
    // Looks for an invoice that is not void and is settled by payment: nothing left to pay and
    // paid equal to the total. It is copied, because the test later posts a new invoice and a
    // reference into the list might not survive that.
    const Json paid = *std::find_if(
        customers.invoices.begin(), customers.invoices.end(), [](const Json& invoice) {
            return invoice["voided_at"].is_null() && invoice["balance"] == 0 &&
                invoice["paid"] == invoice["total"];
        });
    const std::string id = paid["customer_id"];
    const Json customer = get(QStringLiteral("customers/") + QString::fromStdString(id));
    // The due date must be the invoice date plus the customer's terms: issued on 2024-03-05 with
    // 30 days, it falls on 2024-04-04.
    const QDate issued =
        QDate::fromString(QString::fromStdString(paid["invoice_date"]), Qt::ISODate);
    EXPECT_EQ(paid["due_date"],
              issued.addDays(customer["payment_terms_days"].get<int>())
                  .toString(Qt::ISODate)
                  .toStdString());

    const QDate today = QDate::currentDate();
    // The start lies far before any demo invoice, so nothing is carried in and the running balance
    // can begin at zero.
    const Json statement = get(QStringLiteral("accounting/reports/customer-statement"),
                               {{QStringLiteral("customer_id"), QString::fromStdString(id)},
                                {QStringLiteral("from"), QStringLiteral("2000-01-01")},
                                {QStringLiteral("to"), today.toString(Qt::ISODate)}});
    std::string lastDate;
    std::int64_t running = 0;
    std::vector<std::string> references;
    for (const Json& row : statement["rows"]) {
        const Json& cells = row["cells"];
        // ISO dates sort as text in the order of time, so comparing strings is enough. The empty
        // lastDate sorts before any date and lets the first row pass.
        EXPECT_GE(cells["date"].get<std::string>(), lastDate) << "in date order";
        lastDate = cells["date"];
        // A debit raises what the customer owes and a credit lowers it, and a null cell counts as
        // nothing. A debit of 12000 followed by a credit of 5000 must show balances of 12000 and
        // then 7000.
        running += cells["debit"].is_null() ? 0 : cells["debit"].get<std::int64_t>();
        running -= cells["credit"].is_null() ? 0 : cells["credit"].get<std::int64_t>();
        EXPECT_EQ(cells["balance"], running);
        references.push_back(cells["reference"]);
    }
    // The statement and the customer record are separate answers, and they must agree on what is
    // owed.
    EXPECT_EQ(running, customer["balance"]);
    EXPECT_TRUE(std::ranges::count(references, paid["number"].get<std::string>()) == 1)
        << "the paid invoice is there";
    EXPECT_TRUE(std::ranges::any_of(references, [](const std::string& reference) {
        return reference.starts_with("RCT-");
    })) << "a payment shows its receipt's number, not its method";

    // A new invoice and receipt take the numbers after the last ones, without a gap.
    std::vector<int> numbers;
    for (const Json& invoice : customers.invoices)
        numbers.push_back(std::stoi(invoice["number"].get<std::string>().substr(4)));
    std::ranges::sort(numbers);
    // With no gap, the span from lowest to highest equals the count: 3, 4, 5 gives 5 - 3 + 1 = 3.
    // If 4 were missing, the span would still be 3 with just two numbers.
    EXPECT_EQ(numbers.back() - numbers.front() + 1, static_cast<int>(numbers.size()));
    // The receipt is posted before the invoice, so the number checked below also shows that a
    // receipt takes none from the invoices' run.
    awaitTask(app::ManagerJson::postJson(
        api, QStringLiteral("customer-receipts"),
        Json{
            {"customer_id", id}, {"amount", 100}, {"account_id", "acc-cash"}, {"method", "cash"}}));
    const Json made = awaitTask(app::ManagerJson::postJson(
        api, QStringLiteral("customer-invoices"),
        Json{{"customer_id", id},
             {"invoice_date", today.toString(Qt::ISODate).toStdString()},
             {"lines",
              {{{"description", "Delivery"}, {"quantity", "1.000"}, {"unit_price", 500}}}}}));
    EXPECT_EQ(made["data"]["number"], "INV-" + std::to_string(numbers.back() + 1));
    // The request gave no due date, so the server has to work it out from the customer's terms, as
    // it does for the seeded invoices.
    EXPECT_EQ(made["data"]["due_date"],
              today.addDays(customer["payment_terms_days"].get<int>())
                  .toString(Qt::ISODate)
                  .toStdString());
}

// A statement of a period that starts after the customer's first invoices runs from what those
// left, and ends on the balance its summary gives, the customer's own for a period up to today.
TEST_F(DemoCustomersTest, AStatementOfLateDaysRunsFromWhatTheDaysBeforeLeft)
{
    const QDate today = QDate::currentDate();
    // The customer of the first invoice is used because there must be something owed from before
    // the period. The check that the opening balance is above zero depends on this.
    const std::string id = customers.invoices.at(0)["customer_id"];
    const Json customer = get(QStringLiteral("customers/") + QString::fromStdString(id));
    const Json statement = get(QStringLiteral("accounting/reports/customer-statement"),
                               {{QStringLiteral("customer_id"), QString::fromStdString(id)},
                                {QStringLiteral("from"), today.addDays(-25).toString(Qt::ISODate)},
                                {QStringLiteral("to"), today.toString(Qt::ISODate)}});
    const Json& rows = statement["rows"];
    // At least the opening row and one movement are needed. Stopping here also keeps the access to
    // the first row valid.
    ASSERT_GE(rows.size(), 2u);
    const Json& opening = rows[0]["cells"];
    // The opening row is dated on the first day of the period and has neither debit nor credit,
    // only the balance carried in.
    EXPECT_EQ(opening["date"], today.addDays(-25).toString(Qt::ISODate).toStdString());
    EXPECT_TRUE(opening["debit"].is_null() && opening["credit"].is_null());
    // Starts from the opening balance instead of zero, because the movements before the period are
    // not listed.
    std::int64_t running = opening["balance"].get<std::int64_t>();
    EXPECT_GT(running, 0) << "the invoices of before are owed still";
    // Begins at 1 since the opening row is no movement. Each later row must show the balance after
    // its own debit or credit.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Json& cells = rows[i]["cells"];
        running += cells["debit"].is_null() ? 0 : cells["debit"].get<std::int64_t>();
        running -= cells["credit"].is_null() ? 0 : cells["credit"].get<std::int64_t>();
        EXPECT_EQ(cells["balance"], running);
    }
    EXPECT_EQ(running, customer["balance"]);
    // The first summary entry is the closing balance, so the rows, the summary and the customer
    // record have to give the same figure.
    EXPECT_EQ(statement["summary"][0]["value"], running);
}

TEST_F(DemoCustomersTest, EveryStoresProfitBestSellersAndExportsAreItsOwnAndAddUp)
{
    // The empty entry asks for all stores together, by leaving location_id out of the query. One
    // entry per location follows, so the same checks run on the whole and on each part.
    std::vector<std::optional<std::string>> locations = {std::nullopt};
    for (const Json& location : catalogue.locations)
        locations.push_back(location["id"].get<std::string>());
    std::set<std::int64_t> topRevenues;
    for (const auto& location : locations) {
        SCOPED_TRACE(location.value_or("all"));
        const Json sales = get(QStringLiteral("reports/sales"), range(location));
        const Json profit = get(QStringLiteral("reports/profit"), range(location));
        EXPECT_EQ(profit["revenue"], sales["current"]["net"]) << "the revenue is the net sales";
        // Profit must be exactly revenue less cost. The amounts are whole minor units, so no
        // tolerance is needed.
        EXPECT_EQ(profit["profit"].get<std::int64_t>(),
                  profit["revenue"].get<std::int64_t>() - profit["cost"].get<std::int64_t>());
        const Json sellers = get(QStringLiteral("reports/best-sellers"), range(location));
        // Stops before the first seller is read, which needs a list that is not empty.
        ASSERT_FALSE(sellers.empty());
        topRevenues.insert(sellers[0]["revenue"].get<std::int64_t>());

        const auto file = awaitTask(app::ManagerJson::download(
            api, QStringLiteral("reports/profit/export"), range(location)));
        const std::int64_t revenue = profit["revenue"];
        // Writes the amount as the export should, in major units with two decimals: 123405 becomes
        // "1234.05". The padding matters for small remainders, as 5 has to read "05" and not "5".
        const QByteArray major = QByteArray::number(revenue / 100) + '.' +
            QByteArray::number(revenue % 100).rightJustified(2, '0');
        EXPECT_TRUE(file.bytes.contains(major)) << file.bytes.toStdString();
        // The undivided digits must not occur anywhere in the file: "123405" is not part of
        // "1234.05", so finding it would mean an amount was exported in minor units.
        EXPECT_FALSE(file.bytes.contains(QByteArray::number(revenue))) << "no minor units";
    }
    // A set keeps equal values once, so its size matches only if every store, and the total over
    // all, has a different top revenue. Reports that ignored the location would all give the same
    // one.
    EXPECT_EQ(topRevenues.size(), locations.size()) << "each store sells its own";
}

} // namespace
} // namespace pos::test
