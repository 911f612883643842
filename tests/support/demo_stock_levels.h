// What the demo back office shows of its stock, for `make fake-server`.
#pragma once

namespace pos::test {

class FakeCatalogue;
class FakeStockLevels;

// Greeting cards in many designs at the store and the warehouse, so the levels run past one
// page with some below zero; movements of every type; a count being counted at the store and
// one completed at the warehouse.
void seedDemoStockLevels(FakeCatalogue& catalogue, FakeStockLevels& levels);

} // namespace pos::test
