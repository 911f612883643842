// Corner Pharmacy's team, stores and one more device for `make fake-server`, so the team,
// stores and devices screens have something of every kind to show.
#pragma once

#include <string>

namespace pos::test {

struct FakeBusiness;
class FakeBackOffice;
class FakeCatalogue;
class FakeDevices;

// The team is everyone who signs in to the back office (the owner, the manager, the cashiers
// and the stock clerk, under their own ids so each sees "You"), a second manager, a helper
// without a role and a suspended cashier with their history. Adds a second open store beside
// the main, the closed one and the warehouse, and a device without a location. Call after the
// people, the back office and the devices are seeded. Gives what the program prints of it.
std::string seedDemoTeam(const FakeBusiness& business, FakeBackOffice& backOffice,
                         FakeCatalogue& catalogue, FakeDevices& devices);

} // namespace pos::test
