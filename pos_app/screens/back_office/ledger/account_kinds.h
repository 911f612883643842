// The five account types of the chart in the order every list shows them, each with its kinds.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace pos::app {

struct AccountType {
    std::string type;               // "asset", "liability", "equity", "income" or "expense"
    std::vector<std::string> kinds; // its subtypes, the first one chosen with the type
};

const std::vector<AccountType>& accountTypes();

// The kinds of `type`; none for a type the chart does not know.
const std::vector<std::string>& kindsOf(const std::string& type);

// Whether an account of `type` keeps its balance on the credit side (liabilities, equity and
// income): what it holds is what it owes or earned, and a debit there is the exception.
bool creditNormal(const std::string& type);

// A kind as a person reads it: its wire value with blanks for underscores ("cost of sales").
QString kindLabel(const std::string& kind);

} // namespace pos::app
