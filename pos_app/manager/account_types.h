// The five account types of the chart in the order every list shows them, each with its kinds,
// and the server's words for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

enum class AccountClass { asset, liability, equity, income, expense };

struct AccountType {
    AccountClass accountClass;
    std::string word;               // "asset", "liability", "equity", "income" or "expense"
    std::vector<std::string> kinds; // its subtypes, the first one chosen with the type
};

const std::vector<AccountType>& accountTypes();

// The type the server's word names; a word the chart does not know reads as an expense.
AccountClass accountClassOf(std::string_view word);

// The kinds of the type the server calls `word`; none for a type the chart does not know.
const std::vector<std::string>& kindsOf(std::string_view word);

// Whether an account of the class keeps its balance on the credit side (liabilities, equity and
// income): what it holds is what it owes or earned, and a debit there is the exception.
bool creditNormal(AccountClass accountClass);

} // namespace pos::app
