// What the accounting home shows: whether the books are on, who may manage them, what switching
// on would post, and the chart of accounts with its balances.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct AccountingOverview {
    AccountingStatus status;
    std::vector<LedgerAccount> accounts;

    bool started() const { return status.started; }
    bool canManage() const { return status.canManage; }
    // The summed balance of every account kept for `systemKey`, inactive ones too; 0 for none,
    // and none when the sum is beyond 64 bits.
    std::optional<std::int64_t> balanceOf(const std::string& systemKey) const;
    // None without a "preview" object, and once the books are on.
    const std::optional<OpeningPreview>& preview() const { return status.preview; }
};

// The status, then the chart, one after the other.
QCoro::Task<AccountingOverview> loadAccountingOverview(const ManagerApi& api);

} // namespace pos::app
