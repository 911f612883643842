// The rows of the expense list as the server sends them, read and drawn.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/json_page.h"
#include "pos_app/state/manager_session_notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace pos::app {

class AppLocalizations;

// A page of the list, 100 expenses a page in the server's order. An expense whose "total" is
// no number is a core::TypeError: the first page's reaches the problem panel.
QCoro::Task<JsonPage> readExpenses(const ManagerApi& api, int page);

// Only an expense paid from a money account, and not voided, is voided here.
bool canBeVoided(const Json& expense);

// "expense-<number>": the account over date · number · payee (else supplier, else nothing),
// then " · voided" for a voided one, greyed; the total at the end and, where it can be voided,
// "expense-void-<number>" running `onVoid`.
RowEntry expenseRow(const AppLocalizations& l, const Json& expense,
                    const std::function<void(const Json& expense)>& onVoid);

// The list "expenses" of `expenses`, or the text that there are none yet.
void showExpenses(RowList* list, const AppLocalizations& l, const std::vector<Json>& expenses,
                  const std::function<void(const Json& expense)>& onVoid);

} // namespace pos::app
