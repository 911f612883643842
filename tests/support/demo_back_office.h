// Corner Pharmacy's back office for `make fake-server` and `make demo`: the catalogue the till
// sells from, as a manager sees it, with its stores, lists, transfers and chart of accounts.
#pragma once

namespace pos::test {

struct FakeBusiness;
class FakeCatalogue;

// Builds the back-office catalogue from the till's catalogue streams that seedDemoBusiness
// wrote, so a delivery received in the back office is of the goods the till scans. One product
// is made inactive and one waits for approval; a pack of 12 has a barcode of its own, and one
// product comes in two variants. Adds three locations (the till's store, a warehouse and a
// closed store), suppliers, a transfer in each status and a small chart of accounts.
void seedDemoBackOffice(const FakeBusiness& business, FakeCatalogue& catalogue);

} // namespace pos::test
