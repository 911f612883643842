// The expense list.
#include "pos_app/screens/back_office/accounting/expenses_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/expense_rows.h"
#include "pos_app/screens/back_office/accounting/record_expense_screen.h"
#include "pos_app/screens/back_office/kit/action_icons.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/read_on_list.h"
#include "pos_app/screens/back_office/ledger/ledger_values.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/state/detached_task.h"

#include <nlohmann/json.hpp>

#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

ExpensesScreen::ExpensesScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("expenses-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* loader = new ManagerLoader<JsonPage>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<JsonPage>> {
            co_return co_await readExpenses(api, 1);
        },
        [this](const JsonPage& first, std::function<void()>) -> QWidget* {
            auto* list = new RowList(QStringLiteral("expenses"));
            m_list = list;
            const auto onVoid = [this](const Json& expense) {
                startDetached(voidExpense(expense));
            };
            auto* readOn =
                new ReadOnList(m_providers, list, first, readExpenses,
                               [this, list, onVoid](const std::vector<Json>& expenses) {
                                   showExpenses(list, AppLocalizations::of(this), expenses, onVoid);
                               });
            return scrolledBody(readOn, {.margins = {16, 8, 16, 24}});
        });
    m_loader = loader;
    QVBoxLayout* body = framePage(this, l.accExpenses(), {reloadButton(loader)}).body;
    body->addWidget(loader, 1);
    QToolButton* add =
        floatingButton(this, addIcon(), l.accRecordExpense(), QStringLiteral("expense-record"),
                       [this] { startDetached(record()); });
    add->setText(l.accRecordExpense());
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QCoro::Task<> ExpensesScreen::voidExpense(Json expense)
{
    const QPointer<ExpensesScreen> self(this);
    const QString number = fieldText(expense, "number");
    const QPointer<QWidget> button =
        m_list ? m_list->findChild<QWidget*>(QStringLiteral("expense-void-") + number) : nullptr;
    const auto reason = co_await askText(this, AppLocalizations::of(this).accVoidWhy(),
                                         AppLocalizations::of(this).back());
    if (!reason || !self)
        co_return;
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = fieldText(expense, "id").toStdString(),
         why = reason->toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(
                ManagerApi::resourcePath(QStringLiteral("expenses/"), id, QStringLiteral("/void")),
                Json{{"reason", why}});
        },
        button);
}

QCoro::Task<> ExpensesScreen::record()
{
    const QPointer<ExpensesScreen> self(this);
    const auto saved = co_await pushForResult<bool>(this, new RecordExpenseScreen(m_providers));
    if (saved.value_or(false) && self)
        m_loader->restart();
}

} // namespace pos::app
