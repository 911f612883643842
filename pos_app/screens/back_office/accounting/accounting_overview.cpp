// The accounting home's loaded value.
#include "pos_app/screens/back_office/accounting/accounting_overview.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/minor_units.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_core/money_sum.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

bool isTrue(const Json& object, const char* key)
{
    const Json& value = memberOf(object, key);
    return value.is_boolean() && value.get<bool>();
}

} // namespace

bool AccountingOverview::started() const
{
    return isTrue(status, "started");
}

bool AccountingOverview::canManage() const
{
    return isTrue(status, "can_manage");
}

std::optional<std::int64_t> AccountingOverview::balanceOf(const std::string& systemKey) const
{
    std::optional<std::int64_t> sum = 0;
    for (const LedgerAccount& account : accounts)
        if (account.systemKey == systemKey)
            sum = core::moneySum(sum, account.balance);
    return sum;
}

std::optional<OpeningPreview> AccountingOverview::preview() const
{
    const Json& figures = memberOf(status, "preview");
    if (!figures.is_object())
        return std::nullopt;
    return OpeningPreview{figureOf(figures, "inventory"), figureOf(figures, "payables"),
                          figureOf(figures, "supplier_credit")};
}

QCoro::Task<AccountingOverview> loadAccountingOverview(const ManagerApi& api)
{
    AccountingOverview overview;
    overview.status = dataObjectOf(co_await api.getJson(QStringLiteral("accounting/status")));
    overview.accounts = co_await loadAccounts(api);
    if (!overview.started())
        overview.preview();
    co_return overview;
}

} // namespace pos::app
