// Corner Pharmacy's brands and units for `make fake-server`, an import that the server takes
// three polls to finish, and the catalogue's export.
#pragma once

namespace pos::test {

struct FakeBusiness;
class FakeCatalogLists;

// The units of the till's stream and a few more, three brands; an import job that is pending
// after the upload, processing at the first two polls and completed at the third, with what
// reading the file gave; the export is the catalogue's products as it stands, as CSV.
void seedDemoCatalogLists(const FakeBusiness& business, FakeCatalogLists& lists);

} // namespace pos::test
