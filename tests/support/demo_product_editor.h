// Products of the demo back office for the product editor: one a cashier added at a till that
// waits for approval, and one with two variants, pack sizes, barcodes and reorder levels.
#pragma once

namespace pos::test {

class FakeCatalogue;

// Call after seedDemoBackOffice and seedDemoCatalogLists, whose locations, categories, brands,
// units and taxes it names.
void seedDemoProductEditor(FakeCatalogue& catalogue);

} // namespace pos::test
