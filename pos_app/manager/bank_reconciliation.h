// One bank reconciliation as its screen shows it, read from the server's object.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace pos::app {

struct BankStatementLine {
    std::string id;
    bool cleared = false; // exactly true; absent or null is not ticked
    QString entry;
    QString description;
    QString date;
    std::int64_t amount = 0;
};

struct BankReconciliation {
    bool draft = false; // in progress: lines can be ticked, it can be completed or discarded
    std::int64_t statementBalance = 0;
    std::int64_t clearedBalance = 0;
    QString account;
    QString statementDate;
    std::vector<BankStatementLine> lines;

    // What is left to tick: the statement balance less the ticked lines.
    std::int64_t difference() const { return statementBalance - clearedBalance; }

    // From the answer's "data" object, which must be there; the balances and each line's
    // "amount" must be numbers, and their difference within 64 bits. A core::TypeError
    // otherwise.
    static BankReconciliation fromAnswer(const Json& answer);
};

} // namespace pos::app
