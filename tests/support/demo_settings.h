// Corner Pharmacy's settings for `make fake-server`: the locations' codes, addresses and phones,
// a second store and a closed warehouse, the registers' prefixes and one of a store that is
// gone, the discount limits of four roles, and receipt templates for 58 and 80 mm paper.
#pragma once

namespace pos::test {

struct FakeBusiness;
class FakeCatalogue;
class FakeDevices;

// After the back office's and the devices' seeds, whose locations and registers it completes.
void seedDemoSettings(FakeBusiness& business, FakeCatalogue& catalogue, FakeDevices& devices);

} // namespace pos::test
