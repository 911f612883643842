// The demo pharmacy's customers and sales figures.
#include "tests/support/demo_customers.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_sales_reports.h"

#include <QDate>

#include <array>
#include <cmath>
#include <vector>
#include <string>

namespace pos::test {
namespace {

// Makes customers, their invoices and receipts, and the sales reports, all by arithmetic on a
// running number, so the same catalogue and day give the same data. Each customer row is built
// first, gets invoices if it qualifies, and is stored last, once its balance is known. The reports
// do not add up those invoices: they come from fixed base figures divided among the catalogue's
// locations, so the locations and products must be seeded before.
constexpr std::array firstNames = {"Amina", "Bruno", "Chen",  "Dalia", "Emre",  "Fatima",
                                   "Gita",  "Hugo",  "Irina", "Jamal", "Keiko", "Luis"};
constexpr std::array lastNames = {"Haddad", "Silva",  "Wang",   "Khan",   "Yilmaz",
                                  "Novak",  "Sharma", "Moreau", "Petrov", "Okafor",
                                  "Tanaka", "Garcia", "Rossi",  "Mensah", "Larsen",
                                  "Costa",  "Ito",    "Nguyen", "Ali"};

// Also sets each invoice's due date: of those dated 40, 30 and 20 days back, the first is ten days
// overdue, the second falls due today and the third in ten days.
constexpr int paymentTermsDays = 30;

std::string isoDay(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

// Builds row n, counted from zero, while ids count from one. The remainders of n decide which
// fields are null or left out, so the gaps fall in different combinations.
Json customerOf(int n)
{
    // The first name changes at every step and the last name after every 12, which gives 12 * 19 =
    // 228 different pairs. Rows 228 and 229 start over at the first pair, and " Jr" keeps their
    // names distinct.
    const std::string name = std::string(firstNames[n % firstNames.size()]) + " " +
        lastNames[(n / firstNames.size()) % lastNames.size()] +
        (n >= static_cast<int>(firstNames.size() * lastNames.size()) ? " Jr" : "");
    Json row = {
        {"id", "cust-" + std::to_string(n + 1)},
        {"name", name},
        {"phone", n % 5 == 4 ? Json() : Json("+1 555 01" + std::to_string(10 + n % 90))},
        {"email", n % 3 == 2 ? Json() : Json("customer" + std::to_string(n + 1) + "@mail.test")},
        {"customer_group_id", Json()},
        {"payment_terms_days", paymentTermsDays}};
    if (n % 4 != 3)
        row["customer_group_id"] = "grp-" + std::to_string(n % 4 + 1);
    // Without an account the key is missing, not null or zero; seedDemoCustomers tests for the key
    // to decide who may have invoices.
    if (n % 7 != 6)
        row["balance"] = 0;
    return row;
}

// Four invoices of the customer: one unpaid, one paid, one partly paid and one void; each
// payment three days after its invoice.
void addInvoices(FakeCustomers& customers, Json& customer, int n, const QDate& today)
{
    const std::string id = customer["id"];
    // Runs from 2500 to 8500. For n = 2 it is 4000: open amounts of 4000, 0, 6000 and 0 make a
    // balance of 10000.
    const std::int64_t base = 2500 + 750 * (n % 9);
    struct Made {
        std::int64_t total, paid;
        bool isVoid;
        int daysAgo;
    };
    const std::array<Made, 4> made = {{{base, 0, false, 40},
                                       {base + 1200, base + 1200, false, 30},
                                       {base * 2, base / 2, false, 20},
                                       {base, 0, true, 10}}};
    std::int64_t balance = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const QDate date = today.addDays(-made[i].daysAgo);
        // A void invoice owes nothing although its total stays on it, so it adds nothing to the
        // balance.
        const std::int64_t open = made[i].isVoid ? 0 : made[i].total - made[i].paid;
        // Counts the invoices of all customers so far, so numbers run on from one customer to the
        // next; the id restarts at 1 within each customer.
        const std::size_t number = customers.invoices.size() + 1001;
        customers.invoices.push_back(
            {{"id", "inv-" + std::to_string(n + 1) + "-" + std::to_string(i + 1)},
             {"customer_id", id},
             {"number", "INV-" + std::to_string(number)},
             {"invoice_date", isoDay(date)},
             {"due_date", isoDay(date.addDays(paymentTermsDays))},
             {"total", made[i].total},
             {"paid", made[i].paid},
             {"balance", open},
             {"voided_at",
              made[i].isVoid ? Json(isoDay(date.addDays(1)) + "T09:00:00Z") : Json()}});
        balance += open;
        if (made[i].paid > 0)
            customers.receipts.push_back(
                {{"id", "rcpt-" + std::to_string(customers.receipts.size() + 1)},
                 {"number", "RCT-" + std::to_string(customers.receipts.size() + 1001)},
                 {"customer_id", id},
                 {"amount", made[i].paid},
                 {"account_id", "acc-cash"},
                 {"method", "cash"},
                 {"date", isoDay(date.addDays(3))}});
    }
    customer["balance"] = balance;
}

// Derives every figure from net and count in whole numbers, cutting fractions off. A net of
// 1250000 over 420 sales gives an average of 2976 and a previous net of 1125000. A count of zero
// gives an average of 0 instead of a division by zero.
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

// The profit of a revenue at a cost of 62 percent; the profit is what the revenue leaves.
Json profitOf(std::int64_t revenue)
{
    const std::int64_t cost = revenue * 62 / 100;
    // The margin is rounded to one decimal: a revenue of 1250000 costs 775000, leaves 475000 and
    // shows 38.0. Without revenue there is no margin, so it is null.
    return {{"revenue", revenue},
            {"cost", cost},
            {"profit", revenue - cost},
            {"margin_percent",
             revenue ? Json(std::round(1000.0 * (revenue - cost) / revenue) / 10) : Json()}};
}

// A quantity of thousandths as the server writes it ("12.500").
std::string quantityText(std::int64_t thousandths)
{
    // The remainder loses its leading zeros as text, so they are put back: 1005 has the remainder
    // "5" and becomes "1.005". The quantity must not be negative, or the sign would upset the
    // padding.
    const std::string fraction = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + "." + std::string(3 - fraction.size(), '0') +
        fraction;
}

// Ranks products simply by their place in the catalogue, at most 25 of them. Passing one share
// gives a single location's rows, passing all shares gives the rows for the whole business.
Json bestSellersOf(const FakeCatalogue& catalogue, const std::vector<std::int64_t>& shares)
{
    Json rows = Json::array();
    std::int64_t rank = 0;
    for (const Json& product : catalogue.products) {
        if (++rank > 25)
            break;
        std::int64_t quantity = 0, revenue = 0;
        for (const std::int64_t share : shares) {
            // Divides for each share before adding, so that the total equals the sum of the
            // locations' cut-off figures. The top product at shares 1 and 2 sells 200500 + 100250
            // thousandths, shown as "300.750".
            quantity += 200'500 / rank / share;
            revenue += 90'000 / rank / share;
        }
        rows.push_back({{"name", product.value("name", "")},
                        {"quantity", quantityText(quantity)},
                        {"revenue", revenue}});
    }
    return rows;
}

// Each location sells a share of the first one's figures (a half, a third, ...); the figures
// of all locations are the sums of theirs.
void seedReports(const FakeCatalogue& catalogue, FakeSalesReports& reports)
{
    Json stockRows = Json::array();
    std::int64_t allNet = 0, allCount = 0, stockTotal = 0;
    std::vector<std::int64_t> shares;
    for (const Json& location : catalogue.locations) {
        // Read before the push, so the first location gets 1, the second 2, and no division is by
        // zero.
        const std::int64_t share = static_cast<std::int64_t>(shares.size()) + 1;
        shares.push_back(share);
        const std::int64_t net = 1'250'000 / share, count = 420 / share, value = 3'100'000 / share;
        const std::string id = location.value("id", "");
        const Json stockRow = {{"location", location.value("name", "")}, {"value", value}};
        reports.salesAt[id] = salesOf(net, count);
        reports.profitAt[id] = profitOf(net);
        reports.bestSellersAt[id] = bestSellersOf(catalogue, {share});
        reports.stockAt[id] = {{"total", value}, {"locations", Json::array({stockRow})}};
        stockRows.push_back(stockRow);
        allNet += net;
        allCount += count;
        stockTotal += value;
    }
    // The sums go through the same formulas as one location, so the average is that of all sales,
    // not an average of averages. With no locations the sums are zero, which the formulas allow
    // for.
    reports.sales = salesOf(allNet, allCount);
    reports.profit = profitOf(allNet);
    reports.bestSellers = bestSellersOf(catalogue, shares);
    reports.stock = {{"total", stockTotal}, {"locations", stockRows}};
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
        // Every second customer, less those without an account: row 0 gets invoices, row 6 does
        // not. The rest keep a balance of zero or none.
        if (customer.contains("balance") && n % 2 == 0)
            addInvoices(customers, customer, n, today);
        customers.customers.push_back(customer);
    }
    seedReports(catalogue, reports);
}

} // namespace pos::test
