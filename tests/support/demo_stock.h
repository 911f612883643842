// What the demo back office has low on stock, for `make fake-server`.
#pragma once

namespace pos::test {

class FakeCatalogue;
class FakeStock;

// Reorder levels a little above the stock of a few products at the till's store, and one at
// the warehouse that has none, so "stock/low" has rows and a delivery of them clears them.
void seedDemoStock(const FakeCatalogue& catalogue, FakeStock& stock);

} // namespace pos::test
