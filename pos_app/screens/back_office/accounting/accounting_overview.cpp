// The accounting home's loaded value.
#include "pos_app/screens/back_office/accounting/accounting_overview.h"

#include "pos_core/money_sum.h"

namespace pos::app {

// Loads the overview with two requests and totals the balances of accounts sharing a system key,
// keeping the total optional at each addition.
std::optional<std::int64_t> AccountingOverview::balanceOf(const std::string& systemKey) const
{
    std::optional<std::int64_t> sum = 0;
    for (const LedgerAccount& account : accounts)
        if (account.systemKey == systemKey)
            sum = core::moneySum(sum, account.balance);
    return sum;
}

QCoro::Task<AccountingOverview> loadAccountingOverview(const ManagerApi& api)
{
    AccountingOverview overview;
    // An exception from either request leaves the coroutine, so the caller gets no half-filled
    // overview.
    overview.status = co_await accounting_api::status(api);
    overview.accounts = co_await ledger_api::accounts(api);
    co_return overview;
}

} // namespace pos::app
