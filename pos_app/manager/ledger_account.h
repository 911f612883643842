// An account of the business's chart of accounts.
#pragma once

#include "pos_app/manager/account_types.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

struct LedgerAccount {
    std::string id;
    std::string code;    // empty when the server has none
    std::string name;    // empty when the server has none
    std::string type;    // "asset", "liability", "equity", "income" or "expense"; may be empty
    std::string subtype; // such as "cash", "bank", "current_asset"; may be empty
    // The purpose the server keeps the account for ("receivables", "payables", "inventory",
    // "output_tax"); none for an ordinary account.
    std::optional<std::string> systemKey;
    bool active = true;       // false only when the server says exactly false
    std::int64_t balance = 0; // minor units, signed as the server keeps it

    // Cash and bank accounts: where money is paid from and to, and what can be reconciled.
    bool isMoney() const { return subtype == "cash" || subtype == "bank"; }
    AccountClass accountClass() const { return accountClassOf(type); }
    // Where an expense may be booked: an expense account, or an asset bought (current or
    // fixed) or a tax paid.
    bool takesExpenses() const;

    // "id" is a required text, the other texts text when present and "balance" a number, cut
    // toward zero; a BadRow otherwise.
    static LedgerAccount fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
