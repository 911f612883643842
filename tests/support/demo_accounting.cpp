// Seeds the demo pharmacy's accounting.
#include "tests/support/demo_accounting.h"

#include "tests/support/fake_accounting.h"

#include <array>

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

Json expenseAccount(const char* id, const char* code, const char* name, const char* type,
                    const char* subtype)
{
    return {{"id", id},           {"code", code},          {"name", name},      {"type", type},
            {"subtype", subtype}, {"system_key", nullptr}, {"is_active", true}, {"balance", 0}};
}

} // namespace

void seedDemoAccounting(FakeAccounting& accounting, FakeCatalogue& catalogue, const QDate& today)
{
    catalogue.accounts.push_back(
        expenseAccount("acc-equipment", "1500", "Shop equipment", "asset", "fixed_asset"));
    catalogue.accounts.push_back(
        expenseAccount("acc-wages", "6200", "Wages", "expense", "expense"));
    catalogue.accounts.push_back(
        expenseAccount("acc-utilities", "6300", "Electricity and water", "expense", "expense"));
    accounting.started = false;
    accounting.preview = {{"inventory", 2310000}, {"payables", 420000}, {"supplier_credit", 15000}};

    const std::array<const char*, 3> accounts{"acc-wages", "acc-utilities", "acc-equipment"};
    const std::array<const char*, 4> payees{"Lena Ortiz", "City Power", "", "Shopfit Ltd"};
    constexpr int count = 130;
    // Oldest first, so the newest stands first in the list.
    for (int i = count - 1; i >= 0; --i) {
        const std::string date = today.addDays(-i).toString(Qt::ISODate).toStdString();
        const bool owed = i % 9 == 4;
        Json& expense = accounting.record(
            date, accounts[static_cast<std::size_t>(i) % accounts.size()],
            15000 + (i * 7919) % 90000, owed ? "" : (i % 2 == 0 ? "acc-cash" : "acc-bank"),
            owed || i % 5 == 0 ? "sup-1" : "", payees[static_cast<std::size_t>(i) % payees.size()],
            false);
        if (!owed && i % 13 == 6)
            accounting.voidExpense(expense, "Entered twice");
    }
}

} // namespace pos::test
