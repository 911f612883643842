// The page of a new expense.
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/expense_form.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QPointer>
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
            auto* form = new ExpenseForm(choices, isoDate(localToday(m_providers)),
                                         [this](QWidget* trigger) {
                                             auto* shown = findChild<ExpenseForm*>();
                                             startDetached(save(shown, trigger));
                                         });
            QWidget* scroll = scrolledBody(form, unpadded());
            focusWhenShown(form);
            return scroll;
        });
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).accRecordExpense()).body;
    body->addWidget(loader, 1);
}

QCoro::Task<> RecordExpenseScreen::save(ExpenseForm* form, QWidget* trigger)
{
    const auto body = form ? form->body() : std::nullopt;
    if (!body) {
        SnackBar::of(this)->showMessage(AppLocalizations::of(this).accFillExpense());
        co_return;
    }
    const QPointer<RecordExpenseScreen> self(this);
    const bool saved = co_await runCall(
        this, m_providers,
        [expense = *body](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(QStringLiteral("expenses"), expense);
        },
        {}, trigger);
    if (saved && self)
        closeWithResult(this, true);
}

} // namespace pos::app
