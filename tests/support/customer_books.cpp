// The customers' invoices and payments posted to the books.
#include "tests/support/customer_books.h"

#include "pos_core/json.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_ledger.h"

namespace pos::test {
namespace {

std::int64_t amountOf(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string textIn(const Json& row, const char* key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

CustomerBooks::CustomerBooks(FakeCustomers& customers, FakeLedger& ledger,
                             const FakeCatalogue& catalogue, std::function<std::string()> today)
    : m_ledger(ledger), m_catalogue(catalogue), m_today(std::move(today))
{
    customers.onInvoiced = [this](const Json& invoice) {
        const std::string entry =
            postOn(textIn(invoice, "invoice_date"), "Invoice " + textIn(invoice, "number"),
                   accountWith("system_key", "receivables"), accountWith("subtype", "sales"),
                   amountOf(invoice, "total"));
        if (!entry.empty())
            m_entries[textIn(invoice, "id")] = entry;
    };
    customers.onVoided = [this](const Json& invoice) -> std::optional<FakeAnswer> {
        const auto entry = m_entries.find(textIn(invoice, "id"));
        if (entry == m_entries.end())
            return std::nullopt;
        auto reversed =
            m_ledger.reverse(entry->second, "Invoice " + textIn(invoice, "number") + " voided");
        if (auto* refused = std::get_if<FakeAnswer>(&reversed))
            return *refused;
        m_entries.erase(entry);
        return std::nullopt;
    };
    customers.onReceived = [this](const Json& receipt) {
        postOn(textIn(receipt, "date"), "Payment " + textIn(receipt, "number"),
               textIn(receipt, "account_id"), accountWith("system_key", "receivables"),
               amountOf(receipt, "amount"));
    };
}

std::string CustomerBooks::accountWith(const char* key, const char* value) const
{
    for (const Json& account : m_catalogue.accounts)
        if (account.value(key, Json()) == Json(value))
            return account.value("id", "");
    return {};
}

// Not posted when the chart lacks one of the accounts, which would leave the books out of
// balance, or for nothing.
std::string CustomerBooks::postOn(const std::string& date, const std::string& memo,
                                  const std::string& debit, const std::string& credit,
                                  std::int64_t amount)
{
    const auto inChart = [this](const std::string& id) {
        return !id.empty() && !accountWith("id", id.c_str()).empty();
    };
    if (!inChart(debit) || !inChart(credit) || amount <= 0)
        return {};
    const Json lines = {{{"account_id", debit}, {"debit", amount}, {"credit", 0}},
                        {{"account_id", credit}, {"debit", 0}, {"credit", amount}}};
    const std::string day = m_ledger.closedOn(date) ? m_today() : date;
    return m_ledger.post(day, memo, lines).value("id", "");
}

} // namespace pos::test
