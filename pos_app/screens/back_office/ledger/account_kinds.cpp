// The chart's types and kinds.
#include "pos_app/screens/back_office/ledger/account_kinds.h"

#include <algorithm>

namespace pos::app {

const std::vector<AccountType>& accountTypes()
{
    // Built on the first call and not changed after it, so the references given out here and by
    // kindsOf stay valid for the program's run.
    static const std::vector<AccountType> types{
        {"asset", {"current_asset", "bank", "cash", "fixed_asset"}},
        {"liability", {"current_liability", "long_term_liability"}},
        {"equity", {"equity"}},
        {"income", {"other_income", "sales"}},
        {"expense", {"expense", "other_expense", "cost_of_sales"}},
    };
    return types;
}

const std::vector<std::string>& kindsOf(const std::string& type)
{
    // Kept static because the function returns a reference; a local empty list would be gone on
    // return.
    static const std::vector<std::string> none;
    const auto& types = accountTypes();
    const auto found = std::ranges::find(types, type, &AccountType::type);
    return found == types.end() ? none : found->kinds;
}

QString kindLabel(const std::string& kind)
{
    return QString::fromStdString(kind).replace(u'_', u' ');
}

bool creditNormal(const std::string& type)
{
    // Any other word, so "asset" and "expense" but also an unknown type, answers false.
    return type == "liability" || type == "equity" || type == "income";
}

} // namespace pos::app
