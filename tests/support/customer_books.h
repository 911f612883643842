// Keeps the books' customer accounts with the customers' own balances: an invoice is owed to
// the receivables from the sales, a payment moves from the receivables into the account it was
// paid into, and a void reverses its invoice's entry.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace pos::test {

class FakeCatalogue;
class FakeCustomers;
class FakeLedger;

class CustomerBooks {
public:
    // `today` is the date an entry falls on when its own date lies in a closed period.
    CustomerBooks(FakeCustomers& customers, FakeLedger& ledger, const FakeCatalogue& catalogue,
                  std::function<std::string()> today);

private:
    std::string postOn(const std::string& date, const std::string& memo, const std::string& debit,
                       const std::string& credit, std::int64_t amount);
    std::string accountWith(const char* key, const char* value) const;

    FakeLedger& m_ledger;
    const FakeCatalogue& m_catalogue;
    std::function<std::string()> m_today;
    std::map<std::string, std::string> m_entries; // invoice id -> its entry's id
};

} // namespace pos::test
