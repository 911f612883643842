// Corner Pharmacy's tills for `make fake-server`: the devices a manager administers from the
// till, and a manager who signs in with a two-factor code.
#pragma once

#include <string>

namespace pos::test {

class FakeBackOffice;
class FakeDevices;

// The manager of the demo people asks for a two-factor code from now on. Adds three devices
// over the store and the warehouse of the demo back office (one paused, one removed), the
// registers of both (one of them inactive) and the devices' history. Gives what the program
// prints about them.
std::string seedDemoDevices(FakeBackOffice& backOffice, FakeDevices& devices);

} // namespace pos::test
