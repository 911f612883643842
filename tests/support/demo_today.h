// Corner Pharmacy's day so far for `make fake-server` and `make demo`: a stock clerk who signs in
// to the back office, and a today report worth reading.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace pos::test {

class FakeAccounts;
class FakeBackOffice;
struct FakeBusiness;

// Adds the stock clerk (an account, and a member of staff with a PIN) and a today report with 12
// best sellers (two of equal revenue), two locations and yesterday's figures by now.
void seedDemoToday(FakeBusiness& business, FakeAccounts& accounts, FakeBackOffice& backOffice);

// One day's totals as "reports/today" sends them; the average only with sales.
nlohmann::ordered_json todayTotals(std::int64_t sales, std::int64_t net, std::int64_t returns = 0,
                                   std::int64_t returnsCount = 0);

// The lines of the guide that name the stock clerk.
std::string demoTodayGuide();

} // namespace pos::test
