// The demo's lists, import and export.
#include "tests/support/demo_catalog_lists.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalog_lists.h"
#include "tests/support/product_csv.h"

namespace pos::test {

void seedDemoCatalogLists(const FakeBusiness& business, FakeCatalogLists& lists)
{
    for (const Json& unit : business.streams.at("units"))
        lists.units.push_back({{"id", unit["id"]},
                               {"name", unit["name"]},
                               {"short_name", unit.value("short_name", Json())}});
    lists.units.push_back({{"id", "unit-box"}, {"name", "Box"}, {"short_name", "bx"}});
    lists.units.push_back({{"id", "unit-bottle"}, {"name", "Bottle"}, {"short_name", nullptr}});
    lists.brands = {{{"id", "brand-1"}, {"name", "Corner Care"}},
                    {{"id", "brand-2"}, {"name", "Northern Pharma"}},
                    {{"id", "brand-3"}, {"name", "Little Steps"}}};
    // Read for real: the counts and the errors are the file's; the statuses step one a poll.
    lists.importSteps = {{{"status", "pending"}},
                         {{"status", "processing"}},
                         {{"status", "processing"}},
                         {{"status", "completed"}}};
    lists.overCatalogue = true;
    lists.exportName = "products-corner-pharmacy.csv";
}

} // namespace pos::test
