// Corner Pharmacy's online store for `make fake-server`: orders in every status, the store of
// the till's location set up, and a catalogue longer than one page.
#pragma once

namespace pos::test {

class FakeCatalogue;
class FakeOnlineStore;

// Two new orders (the badge's count) and one in each later status, one of them ready to be
// paid on delivery; a store for the first of the catalogue's locations, published, and none
// for the others; 120 catalogue products, some with a photo, some published, one inactive.
void seedDemoOnlineStore(const FakeCatalogue& catalogue, FakeOnlineStore& store);

} // namespace pos::test
