// The ledger's periods and the reconciliations of its list, as the back office reads them.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <string>

namespace pos::app {

// An accounting period: "closed" is closed and can be reopened; any other status is open.
struct AccountingPeriod {
    enum class Status { open, closed };

    std::string id; // empty when the server has none
    QString name;
    QString startsOn;
    QString endsOn;
    Status status = Status::open;

    bool closed() const { return status == Status::closed; }

    // Every field a text in its text form, empty when absent.
    static AccountingPeriod fromJson(const Json& row);
};

// A reconciliation of the list: "draft" is in progress, any other status completed.
struct ReconciliationSummary {
    std::string id;
    QString account;
    QString statementDate;
    bool draft = false;
    std::int64_t statementBalance = 0; // minor units

    // "statement_balance" must be a number (a core::TypeError otherwise); the rest texts.
    static ReconciliationSummary fromJson(const Json& row);
};

} // namespace pos::app
