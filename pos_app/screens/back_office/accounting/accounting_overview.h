// What the accounting home shows: whether the books are on, who may manage them, what switching
// on would post, and the chart of accounts with its balances.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_core/json.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// The opening figures the server would post when accounting is switched on, in minor units.
struct OpeningPreview {
    std::int64_t inventory = 0;
    std::int64_t payables = 0;
    std::int64_t supplierCredit = 0;
};

struct AccountingOverview {
    Json status; // the "data" object of the status answer
    std::vector<LedgerAccount> accounts;

    bool started() const;
    bool canManage() const;
    // The summed balance of every account kept for `systemKey`, inactive ones too; 0 for none,
    // and none when the sum is beyond 64 bits.
    std::optional<std::int64_t> balanceOf(const std::string& systemKey) const;
    // None without a "preview" object. A figure that is absent is 0; one that is no number is a
    // core::TypeError, so inside a loader it reaches the problem panel.
    std::optional<OpeningPreview> preview() const;
};

// The status, then the chart, one after the other. The preview is read here too while the
// books are off, so a figure that does not read fails the load.
QCoro::Task<AccountingOverview> loadAccountingOverview(const ManagerApi& api);

} // namespace pos::app
