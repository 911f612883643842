// The demo's products of the product editor.
#include "tests/support/demo_product_editor.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"

namespace pos::test {
namespace {

// Appends two contrasting products to the fake catalogue: a pending one with hardly anything
// filled in, and an approved one with nearly every field set. Locations, taxes and categories are
// referred to by the ids of whatever rows come first in the catalogue, so those lists must be
// seeded beforehand. An empty tax or category list gives a null id, while an empty location list
// makes the seeding throw.
Json idOfFirst(const Json& rows)
{
    return rows.empty() ? Json() : rows.at(0)["id"];
}

} // namespace

void seedDemoProductEditor(FakeCatalogue& catalogue)
{
    // With a single location the warehouse falls back to the store, so both variants below still
    // name a place that exists.
    const Json store = catalogue.locations.at(0)["id"];
    const Json warehouse = catalogue.locations.size() > 1 ? catalogue.locations.at(1)["id"] : store;
    // The extra pair of braces around a variant or barcode makes a list of one object; without it
    // the pairs would become the object itself. Empty lists are written as Json::array() because
    // empty braces would give null.
    catalogue.products.push_back(
        {{"id", "prod-demo-till-added"},
         {"name", "Ginger tea 20 bags"},
         {"description", nullptr},
         {"is_active", true},
         {"approval_status", "pending"},
         {"submitted_by", {{"id", "user-lena"}, {"name", "Lena Ortiz"}}},
         {"tax_id", idOfFirst(catalogue.taxes)},
         {"variants",
          {{{"id", "var-demo-ginger"},
            {"name", nullptr},
            {"sku", nullptr},
            {"price", 395},
            {"barcodes", {{{"id", "bc-demo-ginger"}, {"code", "5098765432109"}}}},
            {"pack_sizes", Json::array()},
            {"stock", Json::array()}}}}});
    // The brand and unit ids are fixed text, unlike the tax and category, so they have to match
    // the ids seeded in those lists. Both variants hold more than their reorder level, 18 against
    // 10 and 7 against 4, and the second is inactive, with a reorder quantity of zero.
    catalogue.products.push_back(
        {{"id", "prod-demo-vitamin-c"},
         {"name", "Vitamin C 500 mg"},
         {"description", "Chewable tablets, orange flavour."},
         {"is_active", true},
         {"approval_status", "approved"},
         {"category_id", idOfFirst(catalogue.categories)},
         {"brand_id", "brand-1"},
         {"unit_id", "unit-box"},
         {"tax_id", idOfFirst(catalogue.taxes)},
         {"tax_inclusive", true},
         {"variants",
          {{{"id", "var-demo-vitc-30"},
            {"name", "30 tablets"},
            {"sku", "VITC-30"},
            {"price", 499},
            {"is_active", true},
            {"barcodes",
             {{{"id", "bc-demo-vitc-30"}, {"code", "5011111111116"}},
              {{"id", "bc-demo-vitc-30b"}, {"code", "5011111111123"}}}},
            {"pack_sizes",
             {{{"id", "pack-demo-vitc-6"},
               {"name", "Carton"},
               {"quantity", "6"},
               {"price", 2700},
               {"barcode", "5011111111130"}}}},
            {"reorder_levels",
             {{{"location_id", store}, {"reorder_level", "10"}, {"reorder_quantity", "24"}}}},
            {"stock", {{{"location_id", store}, {"quantity", "18.000"}}}}},
           {{"id", "var-demo-vitc-90"},
            {"name", "90 tablets"},
            {"sku", "VITC-90"},
            {"price", 1249},
            {"is_active", false},
            {"barcodes", {{{"id", "bc-demo-vitc-90"}, {"code", "5011111111147"}}}},
            {"pack_sizes", Json::array()},
            {"reorder_levels",
             {{{"location_id", warehouse}, {"reorder_level", "4"}, {"reorder_quantity", "0"}}}},
            {"stock", {{{"location_id", warehouse}, {"quantity", "7.000"}}}}}}}});
}

} // namespace pos::test
