// Reorder levels over the demo catalogue.
#include "tests/support/demo_stock.h"

#include "pos_core/decimal.h"
#include "tests/support/fake_stock.h"

namespace pos::test {

void seedDemoStock(const FakeCatalogue& catalogue, FakeStock& stock)
{
    if (catalogue.locations.empty())
        return;
    const std::string store = catalogue.locations[0].value("id", "");
    const std::string warehouse =
        catalogue.locations.size() > 1 ? catalogue.locations[1].value("id", "") : store;
    std::size_t listed = 0;
    for (const auto& product : catalogue.products) {
        if (listed == 4)
            break;
        const auto& variants = product["variants"];
        if (variants.empty())
            continue;
        const std::string variant = variants[0].value("id", "");
        const std::string onHand = catalogue.stockOf(variant, store);
        // Six more than the store holds, with half a unit so the level shows its decimals.
        const std::string level =
            core::Decimal::parse(onHand).add(core::Decimal::parse("6.500"), 3).toString();
        stock.reorderLevels.push_back({variant, store, level});
        if (listed++ == 0)
            stock.reorderLevels.push_back({variant, warehouse, "4.000"});
    }
}

} // namespace pos::test
