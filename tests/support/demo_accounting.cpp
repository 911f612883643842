// Seeds the demo pharmacy's accounting.
#include "tests/support/demo_accounting.h"

#include "pos_core/json.h"
#include "tests/support/fake_accounting.h"
#include "tests/support/fake_customers.h"
#include "tests/support/fake_purchasing.h"

#include <array>
#include <cstdlib>

namespace pos::test {
namespace {

Json expenseAccount(const char* id, const char* code, const char* name, const char* type,
                    const char* subtype)
{
    // The balance starts at 0, so adding such an account to the chart does not change the sum from
    // which openingBooks works out the equity.
    return {{"id", id},           {"code", code},          {"name", name},      {"type", type},
            {"subtype", subtype}, {"system_key", nullptr}, {"is_active", true}, {"balance", 0}};
}

// Gives a pointer into the array, good only until the array grows or is replaced, or null when no
// account has the key. An account without the field reads as null and so does not match.
Json* accountWithKey(Json& accounts, const char* systemKey)
{
    for (Json& account : accounts)
        if (account.value("system_key", Json()) == systemKey)
            return &account;
    return nullptr;
}

// The suppliers' accounts in the purchasing ledgers: the sum of those owed, and that of those
// in credit after a return, as a positive amount.
struct SupplierBalances {
    std::int64_t owed = 0;
    std::int64_t credit = 0;
};

SupplierBalances supplierBalances(const FakeCatalogue& catalogue, const FakePurchasing& purchasing)
{
    SupplierBalances balances;
    for (const Json& supplier : catalogue.suppliers) {
        // A positive balance is money owed to the supplier, a negative one is credit with them.
        // Balances of 700 and -200 give owed 700 and credit 200; they are not netted here because
        // the preview shows both.
        const std::int64_t balance = purchasing.balanceOf(supplier.value("id", ""));
        (balance > 0 ? balances.owed : balances.credit) += std::abs(balance);
    }
    return balances;
}

// What the customers owe: the sum of their account balances.
std::int64_t receivablesOf(const FakeCustomers& customers)
{
    std::int64_t owed = 0;
    // A customer whose balance is missing or not an integer counts as owing nothing, and a
    // negative balance lowers the sum.
    for (const Json& customer : customers.customers)
        if (const Json balance = customer.value("balance", Json()); balance.is_number_integer())
            owed += balance.get<std::int64_t>();
    return owed;
}

// The payables account holds what the suppliers are owed net of their credit, the receivables
// account what the customers owe, and the owner's equity is what the other balances leave, so
// the trial balance balances.
Json openingBooks(FakeCatalogue& catalogue, const SupplierBalances& suppliers,
                  std::int64_t receivables)
{
    Json& accounts = catalogue.accounts;
    // What the business owes stands as a negative balance in this chart: 500 owed and 200 in
    // credit store -300.
    if (Json* payables = accountWithKey(accounts, "payables"))
        (*payables)["balance"] = suppliers.credit - suppliers.owed;
    if (Json* customers = accountWithKey(accounts, "receivables"))
        (*customers)["balance"] = receivables;
    std::int64_t inventory = 0;
    if (const Json* stock = accountWithKey(accounts, "inventory"))
        inventory = stock->value("balance", std::int64_t{0});
    Json* equity = nullptr;
    std::int64_t others = 0;
    // Runs after the payables and receivables are set, as their new balances must be in the sum.
    // Only the first equity account is left out of it; a second one would count among the others.
    for (Json& account : accounts) {
        if (!equity && account.value("type", "") == "equity")
            equity = &account;
        else
            others += account.value("balance", std::int64_t{0});
    }
    // The chart then adds up to zero: if the other balances sum to 700, the equity becomes -700.
    if (equity)
        (*equity)["balance"] = -others;
    // The preview keeps both supplier figures positive and apart, though the payables account
    // holds only their difference.
    return {{"inventory", inventory},
            {"payables", suppliers.owed},
            {"supplier_credit", suppliers.credit}};
}

} // namespace

void seedDemoAccounting(FakeAccounting& accounting, FakeCatalogue& catalogue,
                        FakePurchasing& purchasing, const FakeCustomers& customers,
                        const QDate& today)
{
    // The ids of these three accounts are the ones the expenses below are charged to.
    catalogue.accounts.push_back(
        expenseAccount("acc-equipment", "1500", "Shop equipment", "asset", "fixed_asset"));
    catalogue.accounts.push_back(
        expenseAccount("acc-wages", "6200", "Wages", "expense", "expense"));
    catalogue.accounts.push_back(
        expenseAccount("acc-utilities", "6300", "Electricity and water", "expense", "expense"));
    accounting.started = false;
    // Set before the expenses are recorded, so that the seeded ones owed to a supplier become
    // bills in purchasing as well. It keeps a reference, so purchasing must live as long as
    // accounting may call it.
    accounting.owedToSupplier = [&purchasing](const std::string& supplierId, const Json& expense) {
        purchasing.addEntry(
            supplierId, "bill", expense.value("total", std::int64_t{0}), 0,
            QDate::fromString(QString::fromStdString(expense.value("expense_date", std::string())),
                              Qt::ISODate),
            expense.value("number", std::string()));
    };

    const std::array<const char*, 3> accounts{"acc-wages", "acc-utilities", "acc-equipment"};
    const std::array<const char*, 4> payees{"Lena Ortiz", "City Power", "", "Shopfit Ltd"};
    constexpr int count = 130;
    // Oldest first, so the newest stands first in the list.
    for (int i = count - 1; i >= 0; --i) {
        // i is the expense's age in days, from 129 down to 0 for today, which gives one expense a
        // day.
        const std::string date = today.addDays(-i).toString(Qt::ISODate).toStdString();
        // True for i = 4, 13, 22 and so on. Such an expense has no account it was paid from, and
        // always names a supplier.
        const bool owed = i % 9 == 4;
        // Everything varies with i by remainders, so each run gives the same list. Amounts lie
        // between 15000 and 104999 and none repeats, since 7919 shares no factor with 90000. For i
        // = 5 the amount is 15000 + 39595 = 54595, paid from acc-bank because 5 is odd, charged to
        // acc-equipment (5 % 3 = 2), and with a supplier because 5 divides by 5.
        Json& expense = accounting.record(
            date, accounts[static_cast<std::size_t>(i) % accounts.size()],
            15000 + (i * 7919) % 90000, owed ? "" : (i % 2 == 0 ? "acc-cash" : "acc-bank"),
            owed || i % 5 == 0 ? "sup-1" : "", payees[static_cast<std::size_t>(i) % payees.size()],
            false);
        // Voids i = 6, 19, 32, 45 and so on, but passes over i = 58, which is also one of those
        // owed (58 % 9 = 4), so no supplier's bill belongs to a voided expense.
        if (!owed && i % 13 == 6)
            accounting.voidExpense(expense, "Entered twice");
    }
    // Comes last: the expenses recorded above have added bills to purchasing, and the supplier
    // balances read here have to include them.
    accounting.preview =
        openingBooks(catalogue, supplierBalances(catalogue, purchasing), receivablesOf(customers));
}

} // namespace pos::test
