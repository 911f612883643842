// Corner Pharmacy whole: every part of the demo seeded into one business, in the order each part
// needs the others, as `make fake-server` and `make demo` serve it.
#pragma once

#include <string>

namespace pos::test {

class FakeWholeBusiness;

// Seeds the business on its clock as it stands, and gives the guide the program prints: where it
// is, who signs in and what each person may do, the PINs and the barcodes to type.
std::string seedCornerPharmacy(FakeWholeBusiness& business);

} // namespace pos::test
