// The bank reconciliations.
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/ledger_values.h"
#include "pos_app/screens/back_office/ledger/reconciliation_screen.h"
#include "pos_app/state/detached_task.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pos::app {
namespace {

QCoro::Task<ReconciliationList> loadReconciliations(const ManagerApi& api)
{
    ReconciliationList list;
    list.reconciliations =
        rowsOf(co_await api.getJson(QStringLiteral("accounting/reconciliations")));
    for (const Json& row : list.reconciliations)
        minorUnits(row, "statement_balance");
    for (LedgerAccount& account : co_await loadAccounts(api))
        if (account.active && account.isMoney())
            list.moneyAccounts.push_back(std::move(account));
    co_return list;
}

// The "id" of the answer's "data": a core::TypeError when it has none.
std::string newIdOf(const Json& answer)
{
    if (answer.is_object()) {
        const auto data = answer.find("data");
        if (data != answer.end() && data->is_object()) {
            const QString id = fieldText(*data, "id");
            if (!id.isEmpty())
                return id.toStdString();
        }
    }
    throw core::TypeError("a started reconciliation has no id");
}

} // namespace

QWidget* reconciliationsView(const AppLocalizations& l, const std::vector<Json>& reconciliations,
                             std::function<void(const QString& id)> onOpen)
{
    auto* list = new RowList(QStringLiteral("reconciliations"));
    std::vector<RowEntry> rows;
    for (const Json& row : reconciliations) {
        const QString id = fieldText(row, "id");
        rows.push_back(
            {.key = QStringLiteral("reconciliation-") + id,
             .title = RowList::shownFacts(
                 {fieldText(row, "account"), ltrIsolated(fieldText(row, "statement_date"))}),
             .subtitle = {fieldText(row, "status") == QStringLiteral("draft") ? l.accInProgress()
                                                                              : l.accCompleted()},
             .trailing =
                 QString::fromStdString(core::formatMoney(minorUnits(row, "statement_balance"))),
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
    m_start = new QPushButton(l.accStartReconciliation());
    m_start->setObjectName(QStringLiteral("reconciliation-start"));
    m_start->setProperty("variant", QStringLiteral("filled"));
    m_start->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this,
            [this, accounts = list.moneyAccounts] { startDetached(start(accounts)); });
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
    const QPointer<ReconciliationsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<Choice> accounts;
    for (const LedgerAccount& account : moneyAccounts)
        accounts.push_back(
            {QString::fromStdString(account.id), QString::fromStdString(account.name)});
    const auto answer = co_await askForm(
        this, l.accStartReconciliation(),
        Form()
            .choice(QStringLiteral("account"), l.accAccount(), accounts)
            .date(QStringLiteral("date"), l.accStatementDate(), isoDate(localToday(m_providers)))
            .signedAmount(QStringLiteral("balance"), l.accStatementBalance())
            .savedWith(l.accConfirm()));
    if (!answer || !self || answer->texts.at(QStringLiteral("account")).isEmpty())
        co_return;
    const Json body{{"account_id", answer->texts.at(QStringLiteral("account")).toStdString()},
                    {"statement_date", answer->texts.at(QStringLiteral("date")).toStdString()},
                    {"statement_balance", answer->amounts.at(QStringLiteral("balance"))}};
    auto answered = std::make_shared<bool>(false);
    auto id = std::make_shared<std::string>();
    const bool started = co_await runCall(
        this, m_providers,
        [body, answered, id](const ManagerApi& api) -> QCoro::Task<> {
            const Json reply =
                co_await api.postJson(QStringLiteral("accounting/reconciliations"), body);
            *answered = true;
            *id = newIdOf(reply);
        },
        {}, m_start);
    if (!self)
        co_return;
    if (started)
        open(QString::fromStdString(*id));
    else if (*answered)
        m_loader->restart(); // started, but the answer does not say which: the list shows it
}

} // namespace pos::app
