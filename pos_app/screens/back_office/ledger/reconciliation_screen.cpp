// One bank reconciliation: ticks its lines one write at a time while it is in progress, then
// completes it once nothing is left to tick, or discards it.
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/back_office/ledger/reconciliation_view.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
ReconciliationScreen::ReconciliationScreen(Providers& providers, QString reconciliationId,
                                           QWidget* parent)
    : LedgerPage(parent), m_providers(providers), m_id(std::move(reconciliationId))
{
    setObjectName(QStringLiteral("reconciliation-screen"));
    m_loader = new ManagerLoader<BankReconciliation>(
        providers,
        [id = m_id.toStdString()](
            const ManagerApi& api) -> QCoro::Task<std::optional<BankReconciliation>> {
            co_return co_await ledger_api::reconciliation(api, id);
        },
        [this](const BankReconciliation& reconciliation, std::function<void()>) {
            BankReconciliationActions actions{
                [this](const BankStatementLine& line, QCheckBox* box, bool cleared) {
                    startTask(this, m_providers, mark(line, box, cleared));
                },
                [this](QPushButton*) { startTask(this, m_providers, complete()); },
                [this](QPushButton*) { startTask(this, m_providers, discard()); }};
            return scrolledBody(
                reconciliationView(AppLocalizations::of(this), reconciliation, actions));
        });
    body()->addWidget(m_loader);
    // One operation at a time: each reloads what the server holds before the next.
    m_write = ledgerWrite(this, providers, m_loader);
    retranslate();
}

void ReconciliationScreen::retranslate()
{
    setTitle(AppLocalizations::of(this).accReconciliation());
}

QCoro::Task<> ReconciliationScreen::mark(BankStatementLine line, QCheckBox* box, bool cleared)
{
    const QPointer<QCheckBox> shownBox(box);
    const bool marked = co_await m_write->run(
        {.call = [id = m_id.toStdString(), line, cleared](const ManagerApi& api) -> QCoro::Task<> {
            co_await ledger_api::markLine(api, id, line.id, cleared);
        }});
    // A refused tick shows the box as the last load drew it.
    if (!marked && shownBox)
        shownBox->setChecked(line.cleared);
}

QCoro::Task<> ReconciliationScreen::complete()
{
    co_await m_write->run(
        {.call = [id = m_id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await ledger_api::completeReconciliation(api, id);
        }});
}

QCoro::Task<> ReconciliationScreen::discard()
{
    const bool discarded = co_await m_write->run(
        {.call = [id = m_id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
             co_await ledger_api::discardReconciliation(api, id);
         },
         .first = [this]() -> QCoro::Task<bool> {
             const AppLocalizations l = AppLocalizations::of(this);
             co_return co_await confirmDialog(this, l.accDiscardConfirm(),
                                              {l.accDiscard(), l.confirmKeep()});
         },
         .reloadOnSuccess = false});
    // Only a discard the server took closes the screen; a refused one stays to be seen.
    if (discarded)
        closePage(this);
}

} // namespace pos::app
