// Turns a recorded expense into a row of the expense list: its payee, date, account, amount
// and state.
#include "pos_app/screens/back_office/accounting/expense_rows.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/icons.h"

namespace pos::app {

RowEntry expenseRow(const AppLocalizations& l, const ExpenseRow& expense,
                    const std::function<void(const ExpenseRow& expense)>& onVoid)
{
    // hasPayee decides, not whether the text is empty; without a payee the supplier's name takes
    // the place.
    const QString who = expense.hasPayee ? expense.payee : expense.supplier;
    // The number makes the key distinct for each expense. The date is isolated so that its digits
    // keep their order inside right-to-left text.
    RowEntry row{.key = QStringLiteral("expense-") + expense.number,
                 .title = expense.account,
                 .subtitle = {ltrIsolated(expense.date), expense.number, who,
                              expense.voided ? l.accVoided() : QString()},
                 .trailing = formattedAmount(expense.total),
                 .disabled = expense.voided};
    // Without a callback the row offers no void at all. The action keeps its own copies of the
    // callback and the expense, since it runs long after this call has returned.
    if (expense.canBeVoided() && onVoid)
        row.actions.push_back({QStringLiteral("expense-void-") + expense.number,
                               appIcon(Icon::block), l.accVoid(),
                               [onVoid, expense] { onVoid(expense); }});
    return row;
}

} // namespace pos::app
