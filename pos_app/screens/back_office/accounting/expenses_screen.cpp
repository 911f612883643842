// The expense list: pages of recorded expenses read on while the server has more, the void of
// a paid one with its reason, and the way to the new expense's form.
#include "pos_app/screens/back_office/accounting/expenses_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/expense_rows.h"
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/kit/held_buttons.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/reason_first.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {

ExpensesScreen::ExpensesScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("expenses-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    // The loader reads the first page and hands it to the list, which asks for later pages by
    // number through its own fetch. A restart of the loader therefore begins again from the first
    // page.
    auto* loader = new ManagerLoader<ResultPage<ExpenseRow>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<ResultPage<ExpenseRow>>> {
            co_return co_await accounting_api::expenses(api);
        },
        [this](const ResultPage<ExpenseRow>& first, std::function<void()>) -> QWidget* {
            const auto onVoid = [this](const ExpenseRow& expense) {
                // The expense is passed by value into the task, so the void does not depend on the
                // row it was started from.
                startTask(this, m_providers, voidExpense(expense));
            };
            auto* list = pagedRowList<ExpenseRow>(
                m_providers, QStringLiteral("expenses"), first,
                [](const ManagerApi& api, int page) { return accounting_api::expenses(api, page); },
                [this, onVoid](const ExpenseRow& expense) {
                    return expenseRow(AppLocalizations::of(this), expense, onVoid);
                },
                AppLocalizations::of(this).accNoExpenses());
            return scrolledBody(list, {.margins = {16, 8, 16, 24}});
        });
    m_loader = loader;
    QVBoxLayout* body = framePage(this, l.accExpenses(), {reloadButton(loader)}).body;
    body->addWidget(loader, 1);
    // The buttons are looked up when asked for, not collected now, because the list inside the
    // loader is built later and replaced on each load.
    m_write = new ScreenWrite(
        this, providers, [this] { return buttonsIn(m_loader); }, loader);
    wideFloatingButton(this, appIcon(Icon::plus), l.accRecordExpense(),
                       QStringLiteral("expense-record"),
                       [this] { startTask(this, m_providers, record()); });
}

// Takes its own copy, because the task is suspended while the reason is typed and the server
// answers, and the caller's reference may be gone by then.
QCoro::Task<> ExpensesScreen::voidExpense(ExpenseRow expense)
{
    // The reason is shared between the step that asks for it and the call that sends it. The call
    // reads it only when it runs, so it sends what was typed rather than the empty text of this
    // moment.
    const auto reason = std::make_shared<std::string>();
    co_await m_write->run(
        {.call = [id = expense.id, reason](const ManagerApi& api) -> QCoro::Task<> {
             co_await accounting_api::voidExpense(api, id, *reason);
         },
         .first = reasonFirst(this, AppLocalizations::of(this).accVoidWhy(), reason,
                              AppLocalizations::of(this).back())});
}

QCoro::Task<> ExpensesScreen::record()
{
    // The screen can be destroyed while the form is open, so the guard is checked before any
    // member is touched again.
    const QPointer<ExpensesScreen> self(this);
    const auto saved = co_await pushForResult<bool>(this, new RecordExpenseScreen(m_providers));
    // A form closed without an answer counts as not saved, and the list then stays as it is.
    if (saved.value_or(false) && self)
        m_loader->restart();
}

} // namespace pos::app
