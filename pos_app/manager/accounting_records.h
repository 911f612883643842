// What the accounting screens read: whether the books are on and what switching on would post,
// and the expenses of the list.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

// The opening figures the server would post when accounting is switched on, in minor units.
struct OpeningPreview {
    std::int64_t inventory = 0;
    std::int64_t payables = 0;
    std::int64_t supplierCredit = 0;
};

struct AccountingStatus {
    bool started = false;   // only when the server says exactly true
    bool canManage = false; // the same
    // Read only while the books are off; none without a "preview" object.
    std::optional<OpeningPreview> preview;

    // The answer's "data" object. A preview figure that is absent or null is 0; one that is no
    // number (or past 64 bits) is a core::TypeError, so the load fails rather than show 0.
    static AccountingStatus fromJson(const Json& data);
};

struct ExpenseRow {
    std::string id;
    QString number; // in its text form, as the server numbers it
    QString date;
    QString account;
    QString payee;    // empty when none
    QString supplier; // empty when none; shown when there is no payee
    bool hasPayee = false;
    bool paidFromAccount = false; // paid, rather than owed to a supplier
    bool voided = false;
    std::int64_t total = 0; // minor units

    // Only an expense paid from a money account, and not voided, can be voided here.
    bool canBeVoided() const { return paidFromAccount && !voided; }

    // "total" must be a number (a core::TypeError otherwise); the rest texts.
    static ExpenseRow fromJson(const Json& row);
};

} // namespace pos::app
