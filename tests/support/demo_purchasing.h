// What the demo business buys and owes, for `make fake-server`.
#pragma once

namespace pos::test {

class FakeCatalogue;
class FakePurchasing;

// Contact details for the demo suppliers; an account that owes (a bill past its terms, a
// recent one and a part paid) and one in credit after a return; and an order in each status.
void seedDemoPurchasing(FakeCatalogue& catalogue, FakePurchasing& purchasing);

} // namespace pos::test
