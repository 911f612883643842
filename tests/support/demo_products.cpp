// The demo's products without variants, with two prices and with stock below zero.
#include "tests/support/demo_products.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

namespace pos::test {
namespace {

// Appends three products to the fake catalogue, with variant building the rows for those that have
// any. The stock argument defaults to an empty list, so a variant has no stock row unless the
// caller passes one, as the syrup does. The first location's id goes into that row, so the
// catalogue needs a location before this runs.
Json variant(const char* id, Json name, const char* sku, int price, const char* code,
             Json stock = Json::array())
{
    // The barcode's id is derived from the variant's, as in bc-var-demo-syrup, so variant ids must
    // differ for the barcode ids to differ.
    return {{"id", id},
            {"name", std::move(name)},
            {"sku", sku},
            {"price", price},
            {"barcodes", {{{"id", std::string("bc-") + id}, {"code", code}}}},
            {"pack_sizes", Json::array()},
            {"stock", std::move(stock)}};
}

} // namespace

void seedDemoProducts(FakeCatalogue& catalogue)
{
    // Throws when there are no locations, before a product has been added.
    const Json store = catalogue.locations.at(0)["id"];
    catalogue.products.push_back({{"id", "prod-demo-delivery"},
                                  {"name", "Home delivery"},
                                  {"is_active", true},
                                  {"variants", Json::array()}});
    catalogue.products.push_back(
        {{"id", "prod-demo-sunscreen"},
         {"name", "Sunscreen SPF 50"},
         {"is_active", true},
         {"approval_status", "approved"},
         {"variants",
          {variant("var-demo-sun-50", "50 ml", "SUN-50", 850, "5012345678903"),
           variant("var-demo-sun-200", "200 ml", "SUN-200", 1990, "5012345678910")}}});
    // The null name marks a variant that goes by its product's name alone, and the negative
    // quantity is text like other stock quantities.
    catalogue.products.push_back(
        {{"id", "prod-demo-syrup"},
         {"name", "Cough syrup 100 ml"},
         {"is_active", true},
         {"variants",
          {variant("var-demo-syrup", nullptr, "SYR-100", 675, "5012345678927",
                   {{{"location_id", store}, {"quantity", "-3.000"}}})}}});
}

} // namespace pos::test
