// Corner Pharmacy's customers and sales figures for `make fake-server` and `make demo`.
#pragma once

namespace pos::test {

class FakeCatalogue;
class FakeCustomers;
class FakeSalesReports;

// 230 customers (every seventh without an account balance, some without phone or e-mail) in
// three groups; invoices unpaid, partly paid and void; and the sales, profit, best sellers and
// stock value of the catalogue's locations, with figures of their own for each.
void seedDemoCustomers(const FakeCatalogue& catalogue, FakeCustomers& customers,
                       FakeSalesReports& reports);

} // namespace pos::test
