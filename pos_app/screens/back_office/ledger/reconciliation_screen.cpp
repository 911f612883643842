// One bank reconciliation.
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/back_office/ledger/reconciliation_view.h"
#include "pos_app/state/detached_task.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Made inside each call: an id that is no path segment fails that call like a refused one.
QString reconciliationPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("accounting/reconciliations/"), id, suffix);
}

} // namespace

ReconciliationScreen::ReconciliationScreen(Providers& providers, QString reconciliationId,
                                           QWidget* parent)
    : LedgerPage(parent), m_providers(providers), m_id(std::move(reconciliationId))
{
    setObjectName(QStringLiteral("reconciliation-screen"));
    m_loader = new ManagerLoader<BankReconciliation>(
        providers,
        [id = m_id.toStdString()](
            const ManagerApi& api) -> QCoro::Task<std::optional<BankReconciliation>> {
            co_return BankReconciliation::fromAnswer(co_await api.getJson(reconciliationPath(id)));
        },
        [this](const BankReconciliation& reconciliation, std::function<void()>) {
            BankReconciliationActions actions{
                [this](const BankStatementLine& line, QCheckBox* box, bool cleared) {
                    startDetached(mark(line, box, cleared));
                },
                [this](QPushButton* trigger) { startDetached(complete(trigger)); },
                [this](QPushButton* trigger) { startDetached(discard(trigger)); }};
            return scrolledBody(
                reconciliationView(AppLocalizations::of(this), reconciliation, actions));
        });
    body()->addWidget(m_loader);
    retranslate();
}

void ReconciliationScreen::retranslate()
{
    setTitle(AppLocalizations::of(this).accReconciliation());
}

QCoro::Task<> ReconciliationScreen::mark(BankStatementLine line, QCheckBox* box, bool cleared)
{
    const QPointer<QCheckBox> shownBox(box);
    const bool marked = co_await writeThenReload(
        this, m_providers, m_loader,
        [id = m_id.toStdString(), line, cleared](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(reconciliationPath(id, QStringLiteral("/mark")),
                                  Json{{"line_ids", Json::array({line.id})}, {"cleared", cleared}});
        },
        box);
    // A refused tick shows the box as the last load drew it.
    if (!marked && shownBox)
        shownBox->setChecked(line.cleared);
}

QCoro::Task<> ReconciliationScreen::complete(QPushButton* trigger)
{
    co_await writeThenReload(
        this, m_providers, m_loader,
        [id = m_id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(reconciliationPath(id, QStringLiteral("/complete")));
        },
        trigger);
}

QCoro::Task<> ReconciliationScreen::discard(QPushButton* trigger)
{
    const QPointer<ReconciliationScreen> self(this);
    const QPointer<QPushButton> button(trigger);
    const AppLocalizations l = AppLocalizations::of(this);
    const bool sure =
        co_await confirmDialog(this, l.accDiscardConfirm(), {l.accDiscard(), l.confirmKeep()});
    if (!sure || !self || !button)
        co_return;
    const bool discarded = co_await runCall(
        this, m_providers,
        [id = m_id.toStdString()](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.deleteJson(reconciliationPath(id));
        },
        {}, button);
    // Only a discard the server took closes the screen; a refused one stays to be seen.
    if (discarded && self)
        closePage(this);
}

} // namespace pos::app
