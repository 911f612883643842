// The cost of the business's stock.
#include "tests/support/stock_cost.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

namespace pos::test {

using core::Decimal;

std::int64_t costOfUnits(const Json& variant, const std::string& units)
{
    const auto cost = variant.find("cost");
    const auto quantity = Decimal::tryParse(units);
    // A missing or fractional cost, or a quantity that does not parse, counts as nothing instead
    // of failing the report.
    if (cost == variant.end() || !cost->is_number_integer() || !quantity)
        return 0;
    // The fraction is cut per variant, before any summing: "1.5" units at 333 make 499.5 and count
    // as 499, so two such variants add up to 998, not 999.
    return quantity->multiply(Decimal::fromInt(cost->get<std::int64_t>()), 3).truncate(0).toInt();
}

Json stockValueOf(const FakeCatalogue& catalogue, const std::optional<std::string>& locationId)
{
    Json locations = Json::array();
    std::int64_t total = 0;
    for (const Json& location : catalogue.locations) {
        const std::string id = location.value("id", "");
        // An id that matches no location skips them all, which leaves a total of 0 and an empty
        // list.
        if (locationId && id != *locationId)
            continue;
        std::int64_t value = 0;
        for (const Json& product : catalogue.products)
            for (const Json& variant : product.value("variants", Json::array()))
                value += costOfUnits(variant, catalogue.stockOf(variant.value("id", ""), id));
        locations.push_back({{"location", location.value("name", id)}, {"value", value}});
        total += value;
    }
    return {{"total", total}, {"locations", locations}};
}

} // namespace pos::test
