// Products of the demo back office that show the products screens' less common cases.
#pragma once

namespace pos::test {

class FakeCatalogue;

// Adds a service product without variants, a sunscreen in two sizes of different prices and a
// cough syrup counted three below zero at the first location. Call after seedDemoBackOffice,
// whose locations it uses.
void seedDemoProducts(FakeCatalogue& catalogue);

} // namespace pos::test
