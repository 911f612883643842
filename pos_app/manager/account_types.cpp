// The chart's types and kinds.
#include "pos_app/manager/account_types.h"

#include <algorithm>

namespace pos::app {

// Keeps the chart's account types in one constant table, built on the first call and handed out by
// reference. The class and kind lookups both search it for the server's word, which must match
// exactly, case included. Each settles an unknown word in its own way.
const std::vector<AccountType>& accountTypes()
{
    static const std::vector<AccountType> types{
        {AccountClass::asset, "asset", {"current_asset", "bank", "cash", "fixed_asset"}},
        {AccountClass::liability, "liability", {"current_liability", "long_term_liability"}},
        {AccountClass::equity, "equity", {"equity"}},
        {AccountClass::income, "income", {"other_income", "sales"}},
        {AccountClass::expense, "expense", {"expense", "other_expense", "cost_of_sales"}},
    };
    return types;
}

AccountClass accountClassOf(std::string_view word)
{
    const auto& types = accountTypes();
    const auto found = std::ranges::find(types, word, &AccountType::word);
    return found == types.end() ? AccountClass::expense : found->accountClass;
}

// An unknown word gets no kinds, although accountClassOf reads it as an expense.
const std::vector<std::string>& kindsOf(std::string_view word)
{
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::vector<std::string> none;
    const auto& types = accountTypes();
    const auto found = std::ranges::find(types, word, &AccountType::word);
    return found == types.end() ? none : found->kinds;
}

bool creditNormal(AccountClass accountClass)
{
    return accountClass == AccountClass::liability || accountClass == AccountClass::equity ||
        accountClass == AccountClass::income;
}

} // namespace pos::app
