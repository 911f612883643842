// Keeps the books' customer accounts with the customers' own balances: an invoice is owed to
// the receivables from the sales, a payment moves from the receivables into the account it was
// paid into, and a void reverses its invoice's entry.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pos::test {

class FakeAccounting;
class FakeCustomers;
class FakeLedger;

class CustomerBooks {
public:
    CustomerBooks(FakeCustomers& customers, FakeAccounting& accounting, FakeLedger& ledger);

private:
    std::string postOn(const std::string& date, const std::string& memo, const std::string& debit,
                       const std::string& credit, std::int64_t amount);

    FakeAccounting& m_accounting;
    FakeLedger& m_ledger;
    std::map<std::string, std::string> m_entries; // invoice id -> its entry's id
};

} // namespace pos::test
