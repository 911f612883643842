// Corner Pharmacy's day so far for `make fake-server` and `make demo`: a stock clerk who signs in
// to the back office, and the sales of today and yesterday that the today report and the sales
// reports are figured from.
#pragma once

#include <string>

namespace pos::test {

class FakeWholeBusiness;

// Adds the stock clerk (an account, and a member of staff with a PIN the till does not list, her
// role selling nothing) and books the day's sales so far: 12 products sold (two of equal
// revenue) at two stores, one return, and yesterday's sales up to the same time.
void seedDemoToday(FakeWholeBusiness& business);

// The lines of the guide that name the stock clerk.
std::string demoTodayGuide();

} // namespace pos::test
