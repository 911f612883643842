// The rows of the expense list.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/back_office_clients.h"

#include <functional>

namespace pos::app {

class AppLocalizations;

// "expense-<number>": the account over date · number · payee (else supplier, else nothing),
// then " · voided" for a voided one, greyed; the total at the end and, where it can be voided,
// "expense-void-<number>" running `onVoid`.
RowEntry expenseRow(const AppLocalizations& l, const ExpenseRow& expense,
                    const std::function<void(const ExpenseRow& expense)>& onVoid);

} // namespace pos::app
