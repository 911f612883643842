// The expense rows.
#include "pos_app/screens/back_office/accounting/expense_rows.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/paged_row_list.h"
#include "pos_app/screens/back_office/ledger/ledger_values.h"

#include <nlohmann/json.hpp>

namespace pos::app {
QCoro::Task<JsonPage> readExpenses(const ManagerApi& api, int page)
{
    JsonPage read = co_await readPage(api, QStringLiteral("expenses"),
                                      {{QStringLiteral("per_page"), QStringLiteral("100")}}, page);
    for (const Json& expense : read.items)
        minorUnits(expense, "total");
    co_return read;
}

bool canBeVoided(const Json& expense)
{
    return isSet(expense, "paid_from") && !isSet(expense, "voided_at");
}

RowEntry expenseRow(const AppLocalizations& l, const Json& expense,
                    const std::function<void(const Json& expense)>& onVoid)
{
    const QString number = fieldText(expense, "number");
    const bool voided = isSet(expense, "voided_at");
    const QString who =
        isSet(expense, "payee") ? fieldText(expense, "payee") : fieldText(expense, "supplier");
    const QString date = fieldText(expense, "expense_date");
    RowEntry row{.key = QStringLiteral("expense-") + number,
                 .title = fieldText(expense, "account"),
                 .subtitle = {date.isEmpty() ? date : ltrIsolated(date), number, who,
                              voided ? l.accVoided() : QString()},
                 .trailing = formattedMoney(minorUnits(expense, "total")),
                 .disabled = voided};
    if (canBeVoided(expense) && onVoid)
        row.actions.push_back({QStringLiteral("expense-void-") + number, blockIcon(), l.accVoid(),
                               [onVoid, expense] { onVoid(expense); }});
    return row;
}

void showExpenses(RowList* list, const AppLocalizations& l, const std::vector<Json>& expenses,
                  const std::function<void(const Json& expense)>& onVoid)
{
    std::vector<RowEntry> rows;
    rows.reserve(expenses.size());
    for (const Json& expense : expenses)
        rows.push_back(expenseRow(l, expense, onVoid));
    list->setRows(rows, l.accNoExpenses());
}

} // namespace pos::app
