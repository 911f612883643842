// The demo business's purchasing.
#include "tests/support/demo_purchasing.h"

#include "pos_core/json.h"
#include "tests/support/fake_purchasing.h"

#include "pos_core/decimal.h"

#include <string>
#include <vector>

namespace pos::test {
namespace {

// The first variant of each of the first `count` products.
std::vector<std::string> someVariants(const FakeCatalogue& catalogue, std::size_t count)
{
    // Products without variants are passed over and don't use up the count, so a service product
    // early in the catalogue costs no line. The result is shorter than the count when the
    // catalogue runs out.
    std::vector<std::string> variants;
    for (const Json& product : catalogue.products)
        if (variants.size() < count && !product["variants"].empty())
            variants.push_back(product["variants"][0].value("id", ""));
    return variants;
}

} // namespace

void seedDemoPurchasing(FakeCatalogue& catalogue, FakePurchasing& purchasing)
{
    // Two suppliers and a location are needed below. The check comes before the first write, so a
    // catalogue that lacks them is left unchanged.
    if (catalogue.suppliers.size() < 2 || catalogue.locations.empty())
        return;
    Json& wholesale = catalogue.suppliers[0];
    wholesale["contact_name"] = "Amira Haddad";
    wholesale["phone"] = "+1 555 0142";
    wholesale["email"] = "orders@northern.test";
    wholesale["payment_terms_days"] = 30;
    catalogue.suppliers[1]["contact_name"] = "Tom Reyes";
    catalogue.suppliers[1]["payment_terms_days"] = 14;
    const std::string owes = wholesale.value("id", "");
    const std::string credit = catalogue.suppliers[1].value("id", "");
    const QDate today = purchasing.today;
    // The first account ends at 125000 - 50000 + 42050 = 117050 owed. With terms of 30 days, the
    // bill from 60 days ago is past them and the one from 5 days ago is not. The second account
    // ends at 18000 - 21000 = -3000, a credit.
    purchasing.addEntry(owes, "bill", 125000, 0, today.addDays(-60));
    purchasing.addEntry(owes, "payment", 0, 50000, today.addDays(-20));
    purchasing.addEntry(owes, "bill", 42050, 0, today.addDays(-5));
    purchasing.addEntry(credit, "bill", 18000, 0, today.addDays(-40));
    purchasing.addEntry(credit, "return", 0, 21000, today.addDays(-10));

    const std::vector<std::string> variants = someVariants(catalogue, 3);
    // The accounts are already filled by now; without variants just the orders are left out.
    if (variants.empty())
        return;
    const std::string store = catalogue.locations[0].value("id", "");
    // The first line has a fractional quantity at 450, and the next two have whole ones at 550 and
    // 650.
    Json lines = Json::array();
    for (std::size_t i = 0; i < variants.size(); ++i)
        lines.push_back({{"variant_id", variants[i]},
                         {"quantity", i == 0 ? "12.500" : "24.000"},
                         {"unit_cost", 450 + 100 * static_cast<int>(i)}});
    for (const char* status :
         {"draft", "ordered", "partially_received", "received", "closed", "cancelled"}) {
        // The order is changed through the reference addOrder returns, so the status and
        // quantities below replace what it set.
        Json& order = purchasing.addOrder(owes, store, lines);
        order["status"] = status;
        // A closed order is treated as partly received: it ended with some of its goods still
        // outstanding.
        const bool part =
            std::string(status) == "partially_received" || std::string(status) == "closed";
        const bool whole = std::string(status) == "received";
        for (Json& line : order["items"]) {
            const core::Decimal all =
                core::Decimal::parse(line["base_quantity"].get<std::string>());
            // Draft, ordered and cancelled orders receive nothing, so their full quantity stays
            // outstanding. For a base quantity of 12.5, a part receipt of 3 leaves 9.5 and a whole
            // one leaves 0.
            const core::Decimal received = whole ? all : core::Decimal::parse(part ? "3" : "0");
            line["received_base_quantity"] = received.toString();
            line["outstanding_base_quantity"] = all.subtractAtScale3(received).toString();
        }
    }
}

} // namespace pos::test
