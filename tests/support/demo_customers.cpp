// The demo pharmacy's customers and sales figures.
#include "tests/support/demo_customers.h"

#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_sales_reports.h"

#include <QDate>

#include <array>
#include <string>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array firstNames = {"Amina", "Bruno", "Chen",  "Dalia", "Emre",  "Fatima",
                                   "Gita",  "Hugo",  "Irina", "Jamal", "Keiko", "Luis"};
constexpr std::array lastNames = {"Haddad", "Silva",  "Wang",   "Khan",   "Yilmaz",
                                  "Novak",  "Sharma", "Moreau", "Petrov", "Okafor",
                                  "Tanaka", "Garcia", "Rossi",  "Mensah", "Larsen",
                                  "Costa",  "Ito",    "Nguyen", "Ali"};

std::string isoDay(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

Json customerOf(int n)
{
    const std::string name = std::string(firstNames[n % firstNames.size()]) + " " +
        lastNames[(n / firstNames.size()) % lastNames.size()] +
        (n >= static_cast<int>(firstNames.size() * lastNames.size()) ? " Jr" : "");
    Json row = {
        {"id", "cust-" + std::to_string(n + 1)},
        {"name", name},
        {"phone", n % 5 == 4 ? Json() : Json("+1 555 01" + std::to_string(10 + n % 90))},
        {"email", n % 3 == 2 ? Json() : Json("customer" + std::to_string(n + 1) + "@mail.test")},
        {"customer_group_id", Json()}};
    if (n % 4 != 3)
        row["customer_group_id"] = "grp-" + std::to_string(n % 4 + 1);
    if (n % 7 != 6)
        row["balance"] = 0;
    return row;
}

// Three invoices of the customer: one unpaid, one partly paid and one void.
void addInvoices(FakeCustomers& customers, Json& customer, int n, const QDate& today)
{
    const std::string id = customer["id"];
    const std::int64_t base = 2500 + 750 * (n % 9);
    struct Made {
        std::int64_t total, paid;
        bool isVoid;
        int daysAgo;
    };
    const std::array<Made, 3> made = {
        {{base, 0, false, 40}, {base * 2, base / 2, false, 20}, {base, 0, true, 10}}};
    std::int64_t balance = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const QDate date = today.addDays(-made[i].daysAgo);
        const std::int64_t open = made[i].isVoid ? 0 : made[i].total - made[i].paid;
        customers.invoices.push_back(
            {{"id", "inv-" + std::to_string(n + 1) + "-" + std::to_string(i + 1)},
             {"customer_id", id},
             {"number", "INV-" + std::to_string(100 + n * 3 + static_cast<int>(i))},
             {"invoice_date", isoDay(date)},
             {"due_date", isoDay(date.addDays(30))},
             {"total", made[i].total},
             {"paid", made[i].paid},
             {"balance", open},
             {"voided_at",
              made[i].isVoid ? Json(isoDay(date.addDays(1)) + "T09:00:00Z") : Json()}});
        balance += open;
        if (made[i].paid > 0)
            customers.receipts.push_back({{"customer_id", id},
                                          {"amount", made[i].paid},
                                          {"account_id", "acc-cash"},
                                          {"method", "cash"},
                                          {"date", isoDay(date.addDays(3))}});
    }
    customer["balance"] = balance;
}

Json salesOf(std::int64_t net, std::int64_t count)
{
    return {{"current",
             {{"net", net},
              {"sales", count},
              {"average_sale", count ? net / count : 0},
              {"returns", net / 40},
              {"discounts", net / 25},
              {"tax", net / 6}}},
            {"previous", {{"net", net * 9 / 10}}}};
}

void seedReports(const FakeCatalogue& catalogue, FakeSalesReports& reports)
{
    Json stockRows = Json::array();
    std::int64_t allNet = 0, allCount = 0, stockTotal = 0;
    std::int64_t n = 0;
    for (const Json& location : catalogue.locations) {
        ++n;
        const std::int64_t net = 1'250'000 / n, count = 420 / n, value = 3'100'000 / n;
        reports.salesAt[location.value("id", "")] = salesOf(net, count);
        stockRows.push_back({{"location", location.value("name", "")}, {"value", value}});
        allNet += net;
        allCount += count;
        stockTotal += value;
    }
    reports.sales = salesOf(allNet, allCount);
    reports.profit = {{"revenue", allNet},
                      {"cost", allNet * 62 / 100},
                      {"profit", allNet * 38 / 100},
                      {"margin_percent", 38.0}};
    reports.stock = {{"total", stockTotal}, {"locations", stockRows}};
    int rank = 0;
    for (const Json& product : catalogue.products) {
        if (++rank > 25)
            break;
        reports.bestSellers.push_back({{"name", product.value("name", "")},
                                       {"quantity", std::to_string(200 / rank) + ".500"},
                                       {"revenue", 90'000 / rank}});
    }
    reports.exportName = "sales-report.csv";
    reports.exportBytes = "name,net\nAll stores," + QByteArray::number(allNet) + "\n";
}

} // namespace

void seedDemoCustomers(const FakeCatalogue& catalogue, FakeCustomers& customers,
                       FakeSalesReports& reports)
{
    customers.groups = {{{"id", "grp-1"}, {"name", "Regulars"}},
                        {{"id", "grp-2"}, {"name", "Care homes"}},
                        {{"id", "grp-3"}, {"name", "Clinics"}}};
    const QDate today = QDate::currentDate();
    for (int n = 0; n < 230; ++n) {
        Json customer = customerOf(n);
        if (customer.contains("balance") && n % 2 == 0)
            addInvoices(customers, customer, n, today);
        customers.customers.push_back(customer);
    }
    seedReports(catalogue, reports);
}

} // namespace pos::test
