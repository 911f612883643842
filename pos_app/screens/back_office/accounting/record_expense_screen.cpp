// The page of a new expense.
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/expense_form.h"
#include "pos_app/screens/back_office/accounting/expenses_screen.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/kit/typed_lines_guard.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/snack_bar.h"

#include <QVBoxLayout>

namespace pos::app {

RecordExpenseScreen::RecordExpenseScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("record-expense-screen"));
    auto* loader = new ManagerLoader<ExpenseChoices>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<ExpenseChoices>> {
            co_return co_await loadExpenseChoices(api);
        },
        [this](const ExpenseChoices& choices, std::function<void()>) -> QWidget* {
            auto* form =
                new ExpenseForm(choices, isoDate(localToday(m_providers)), [this](QWidget*) {
                    startTask(this, m_providers, save(findChild<ExpenseForm*>()));
                });
            QWidget* scroll = scrolledBody(form, unpadded());
            focusWhenShown(form);
            return scroll;
        });
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).accRecordExpense()).body;
    body->addWidget(loader, 1);
    // Without a reload: a lost answer leaves the form as typed, and the same expense pressed
    // again goes under its first key. The whole form is held while it is sent. The loader
    // around it reads only the choices, so a corrected expense refused because the first try
    // was recorded keeps the form too, and offers the expenses, read anew.
    m_write = new ScreenWrite(this, providers,
                              [this] { return QList<QWidget*>{findChild<ExpenseForm*>()}; });
    m_write->setRecordedShownBy([this] { return new ExpensesScreen(m_providers); });
    guardTypedLines(this, providers, loader, m_write, [this] {
        const ExpenseForm* form = findChild<ExpenseForm*>();
        return form && form->holdsTyped();
    });
}

QCoro::Task<> RecordExpenseScreen::save(ExpenseForm* form)
{
    const auto expense = form ? form->expense() : std::nullopt;
    if (!expense) {
        SnackBar::of(this)->showMessage(AppLocalizations::of(this).accFillExpense());
        co_return;
    }
    const bool saved = co_await m_write->run(
        {.call = [expense = *expense](const ManagerApi& api) -> QCoro::Task<> {
             co_await accounting_api::recordExpense(api, expense);
         },
         .reloadOnSuccess = false});
    if (saved)
        closeWithResult(this, true);
}

} // namespace pos::app
