// The bank reconciliations: lists those in progress and completed, opens one, and starts a new
// one on a cash or bank account.
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/ledger_writes.h"
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/themed_button.h"
#include "pos_core/money.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

QCoro::Task<ReconciliationList> loadReconciliations(const ManagerApi& api)
{
    ReconciliationList list;
    list.reconciliations = co_await ledger_api::reconciliations(api);
    for (LedgerAccount& account : co_await ledger_api::accounts(api))
        if (account.active && account.isMoney())
            list.moneyAccounts.push_back(std::move(account));
    co_return list;
}

} // namespace

QWidget* reconciliationsView(const AppLocalizations& l,
                             const std::vector<ReconciliationSummary>& reconciliations,
                             std::function<void(const QString& id)> onOpen)
{
    auto* list = new RowList(QStringLiteral("reconciliations"));
    std::vector<RowEntry> rows;
    for (const ReconciliationSummary& row : reconciliations) {
        const QString id = QString::fromStdString(row.id);
        rows.push_back({.key = QStringLiteral("reconciliation-") + id,
                        .title = RowList::shownFacts({row.account, ltrIsolated(row.statementDate)}),
                        .subtitle = {row.draft ? l.accInProgress() : l.accCompleted()},
                        .trailing = formattedAmount(row.statementBalance),
                        .onTap = [onOpen, id] { onOpen(id); }});
    }
    list->setRows(rows, {});
    return list;
}

ReconciliationsScreen::ReconciliationsScreen(Providers& providers, QWidget* parent)
    : LedgerPage(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("reconciliations-screen"));
    m_loader = new ManagerLoader<ReconciliationList>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<ReconciliationList>> {
            co_return co_await loadReconciliations(api);
        },
        [this](const ReconciliationList& list, std::function<void()>) { return shown(list); });
    body()->addWidget(m_loader);
    // The start is held from its press to the new reconciliation's page: the list reloads
    // meanwhile, and its button with it.
    m_write = ledgerWrite(this, providers, m_loader);
    retranslate();
}

void ReconciliationsScreen::retranslate()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setTitle(l.accReconciliation());
    if (m_start)
        m_start->setText(l.accStartReconciliation());
}

QWidget* ReconciliationsScreen::shown(const ReconciliationList& list)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_start = themedButton(QStringLiteral("reconciliation-start"), l.accStartReconciliation(),
                           ButtonLook::filled);
    connect(m_start, &QPushButton::clicked, this, [this, accounts = list.moneyAccounts] {
        startTask(this, m_providers, start(accounts));
    });
    layout->addWidget(m_start, 0, Qt::AlignLeading);
    layout->addWidget(
        reconciliationsView(l, list.reconciliations, [this](const QString& id) { open(id); }));
    return scrolledBody(column);
}

void ReconciliationsScreen::open(const QString& id)
{
    const QPointer<ReconciliationsScreen> self(this);
    push(this, new ReconciliationScreen(m_providers, id), [self] {
        if (self)
            self->m_loader->restart();
    });
}

QCoro::Task<> ReconciliationsScreen::start(std::vector<LedgerAccount> moneyAccounts)
{
    const auto start = std::make_shared<ledger_api::NewReconciliation>();
    const auto id = std::make_shared<std::string>();
    const bool started = co_await m_write->run(
        {.call = [start, id](const ManagerApi& api) -> QCoro::Task<> {
             *id = co_await ledger_api::startReconciliation(api, *start);
         },
         .first = [this, start, accounts = std::move(moneyAccounts)]() -> QCoro::Task<bool> {
             const QPointer<ReconciliationsScreen> self(this);
             const AppLocalizations l = AppLocalizations::of(this);
             std::vector<Choice> choices;
             for (const LedgerAccount& account : accounts)
                 choices.push_back(
                     {QString::fromStdString(account.id), QString::fromStdString(account.name)});
             const auto answer = co_await askForm(
                 this, l.accStartReconciliation(),
                 Form()
                     .choice(QStringLiteral("account"), l.accAccount(), choices)
                     .date(QStringLiteral("date"), l.accStatementDate(),
                           isoDate(localToday(m_providers)))
                     .signedAmount(QStringLiteral("balance"), l.accStatementBalance())
                     .savedWith(l.accConfirm()));
             if (!answer || !self || answer->texts.at(QStringLiteral("account")).isEmpty())
                 co_return false;
             *start = {answer->texts.at(QStringLiteral("account")).toStdString(),
                       answer->texts.at(QStringLiteral("date")).toStdString(),
                       answer->amounts.at(QStringLiteral("balance"))};
             co_return true;
         },
         // The new reconciliation opens; the list loads again when it closes. An answer that
         // does not say which was started is a lost answer's reload: the list shows it.
         .reloadOnSuccess = false});
    if (started)
        open(QString::fromStdString(*id));
}

} // namespace pos::app
