// The customers' invoices and payments posted to the books.
#include "tests/support/customer_books.h"

#include "pos_core/json.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_ledger.h"

namespace pos::test {
namespace {

// A missing key, a null or a number that is not an integer reads as 0, and postOn posts nothing
// for 0, so an incomplete row leaves no entry rather than throwing in the middle of a callback.
std::int64_t amountOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

// Gives an empty string in the same cases, so a row without a number or an id still yields a
// usable memo or key.
std::string textIn(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

CustomerBooks::CustomerBooks(FakeCustomers& customers, FakeAccounting& accounting,
                             FakeLedger& ledger)
    : m_accounting(accounting), m_ledger(ledger)
{
    // The three callbacks capture this, so this object has to outlive every call that customers
    // makes to them.
    customers.onInvoiced = [this](const Json& invoice) {
        const std::string entry =
            postOn(textIn(invoice, "invoice_date"), "Invoice " + textIn(invoice, "number"),
                   m_accounting.accountWith("system_key", "receivables"),
                   m_accounting.accountWith("subtype", "sales"), amountOf(invoice, "total"));
        // An invoice with a zero total has no entry to remember; its later void then finds nothing
        // in m_entries and goes ahead.
        if (!entry.empty())
            m_entries[textIn(invoice, "id")] = entry;
    };
    customers.onVoided = [this](const Json& invoice) -> std::optional<FakeAnswer> {
        const auto entry = m_entries.find(textIn(invoice, "id"));
        if (entry == m_entries.end())
            return std::nullopt;
        auto reversed =
            m_ledger.reverse(entry->second, "Invoice " + textIn(invoice, "number") + " voided");
        // The ledger's refusal is handed back as the answer to the void. The entry stays in
        // m_entries, so the same void can be tried again later.
        if (auto* refused = std::get_if<FakeAnswer>(&reversed))
            return *refused;
        // Forgotten once reversed, so a second void of the same invoice does not reverse the entry
        // twice.
        m_entries.erase(entry);
        return std::nullopt;
    };
    // The id of a payment's entry is dropped: m_entries holds invoices only.
    customers.onReceived = [this](const Json& receipt) {
        postOn(textIn(receipt, "date"), "Payment " + textIn(receipt, "number"),
               textIn(receipt, "account_id"), m_accounting.accountWith("system_key", "receivables"),
               amountOf(receipt, "amount"));
    };
}

// Nothing for nothing: a refund or a zero total is no payment into the books.
std::string CustomerBooks::postOn(const std::string& date, const std::string& memo,
                                  const std::string& debit, const std::string& credit,
                                  std::int64_t amount)
{
    if (amount <= 0)
        return {};
    // The two lines sum to zero: an amount of 500 posts 500 to the debit account and -500 to the
    // credit account.
    return m_accounting.postEvent(date, memo, {{debit, amount}, {credit, -amount}});
}

} // namespace pos::test
