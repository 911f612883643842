// The financial reports screen: the report and its parameters chosen above, the report drawn
// below as the server computed it, and its export to a file in the downloads folder.
#include "pos_app/screens/back_office/accounting/financial_reports_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/save_export.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

constexpr int wideControl = 280;
constexpr int dateControl = 160;

// The entries of a chooser of customers or suppliers: every one read, in the server's order.
FilterChoices partyChoices(const AllPages<NamedEntry>& parties)
{
    FilterChoices choices{.cutShortAt = cutShortAt(parties)};
    for (const NamedEntry& party : parties.items)
        choices.entries.push_back(
            {QString::fromStdString(party.id), QString::fromStdString(party.name)});
    return choices;
}

// The accounts, customers or suppliers a report of `party` can be narrowed to, in the
// server's order.
QCoro::Task<FilterChoices> partiesOf(const ManagerApi& api, ReportParty party)
{
    if (party == ReportParty::customer)
        co_return partyChoices(co_await accounting_api::customerChoices(api));
    if (party == ReportParty::supplier)
        co_return partyChoices(co_await purchasing_api::supplierChoices(api));
    FilterChoices accounts;
    if (party == ReportParty::account)
        for (const LedgerAccount& account : co_await ledger_api::accounts(api))
            accounts.entries.push_back({QString::fromStdString(account.id),
                                        QString::fromStdString(account.code + " " + account.name)});
    co_return accounts;
}

QString partyName(const std::vector<Choice>& parties, const std::optional<QString>& id)
{
    for (const Choice& party : parties)
        if (id && party.key == *id)
            return party.label;
    return {};
}

void clearSlot(QVBoxLayout* slot)
{
    while (QLayoutItem* item = slot->takeAt(0)) {
        // Later: the widget may be the one whose signal is being answered.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

FinancialReportsScreen::FinancialReportsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_controlsSlot(new QVBoxLayout),
      m_progress(new QProgressBar), m_reportSlot(new QVBoxLayout)
{
    setObjectName(QStringLiteral("financial-reports-screen"));
    const QDate today = localToday(providers);
    m_parameters = {isoDate(QDate(today.year(), today.month(), 1)), isoDate(today), isoDate(today),
                    std::nullopt};
    m_export = exportMenu();
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).accReports(), {m_export}).body;

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_controlsSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_controlsSlot);
    column->addSpacing(16);
    m_progress->setObjectName(QStringLiteral("report-progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_reportSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_reportSlot);
    body->addWidget(scrolledBody(page, {.margins = {16, 16, 16, 16}}), 1);

    showControls();
    showReport();
    startTask(this, m_providers, run());
}

QToolButton* FinancialReportsScreen::exportMenu()
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("report-export-menu"));
    for (const ExportFormat& format : exportFormats) {
        const QString value = QLatin1String(format.value);
        QAction* action = menu->addAction(QLatin1String(format.label));
        action->setObjectName(QStringLiteral("report-export-") + value);
        connect(action, &QAction::triggered, this,
                [this, value] { startTask(this, m_providers, exportAs(value)); });
    }
    return iconMenuButton(appIcon(Icon::download), AppLocalizations::of(this).accExport(),
                          QStringLiteral("report-export"), menu);
}

ReportParameters FinancialReportsScreen::parameters()
{
    if (m_bar) {
        const ReportKind& kind = reportKind(m_key);
        if (kind.dates == ReportDates::range) {
            m_parameters.from = m_bar->date(QStringLiteral("from"));
            m_parameters.to = m_bar->date(QStringLiteral("to"));
        } else if (kind.dates == ReportDates::asOf) {
            m_parameters.asOf = m_bar->date(QStringLiteral("as-of"));
        }
        m_parameters.partyId = m_bar->choice(QStringLiteral("party"));
    }
    return m_parameters;
}

void FinancialReportsScreen::showControls()
{
    const AppLocalizations l = AppLocalizations::of(this);
    clearSlot(m_controlsSlot);
    auto* bar = new FilterBar([this] { startTask(this, m_providers, run()); });
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("report-choice"));
    choice->setAccessibleName(l.accReport());
    for (const ReportKind& kind : financialReports)
        choice->addItem(reportName(l, QLatin1String(kind.key)), QLatin1String(kind.key));
    choice->setCurrentIndex(choice->findData(m_key));
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        startTask(this, m_providers, this->choose(choice->itemData(index).toString()));
    });
    bar->addFilter(l.accReport(), choice);
    choice->setMinimumWidth(wideControl);
    const ReportKind& kind = reportKind(m_key);
    if (kind.dates == ReportDates::range) {
        bar->addDate(QStringLiteral("from"), l.accFrom(), m_parameters.from);
        bar->addDate(QStringLiteral("to"), l.accTo(), m_parameters.to);
    } else if (kind.dates == ReportDates::asOf) {
        bar->addDate(QStringLiteral("as-of"), l.accAsOf(), m_parameters.asOf);
    }
    for (QWidget* date : bar->findChildren<QLineEdit*>())
        date->setMinimumWidth(dateControl);
    if (!m_parties.entries.empty()) {
        bar->addChoice(QStringLiteral("party"), l.accChoose(), m_parties);
        bar->findChild<QComboBox*>(QStringLiteral("filter-party"))->setMinimumWidth(wideControl);
    }
    bar->showButton()->setObjectName(QStringLiteral("report-run"));
    bar->showButton()->setEnabled(!m_busy);
    m_bar = bar;
    m_controlsSlot->addWidget(bar);
}

void FinancialReportsScreen::showReport()
{
    m_progress->setVisible(m_busy);
    if (m_bar)
        m_bar->showButton()->setEnabled(!m_busy);
    clearSlot(m_reportSlot);
    if (m_report)
        m_reportSlot->addWidget(new ReportTableView(*m_report));
}

QCoro::Task<> FinancialReportsScreen::choose(QString key)
{
    const QPointer<FinancialReportsScreen> self(this);
    parameters(); // the dates set so far stay for the next report
    m_key = key;
    m_parameters.partyId.reset();
    m_parties = {};
    m_report.reset();
    m_busy = false; // a run of the old report no longer counts
    m_runs.next();
    const int turn = m_choices.next();
    showControls();
    showReport();

    const ReportKind& kind = reportKind(key);
    if (kind.party != ReportParty::none) {
        FilterChoices parties;
        std::exception_ptr failure;
        try {
            const auto api = co_await awaitData(m_providers, managerApiProvider);
            parties = co_await partiesOf(*api, kind.party);
        } catch (...) {
            failure = std::current_exception();
        }
        // Another report chosen meanwhile: these parties are not its own, nor is the run.
        if (!self || !m_choices.isCurrent(turn))
            co_return;
        if (failure) {
            showAccountingError(this, failure);
        } else {
            parameters();
            m_parties = std::move(parties);
            showControls();
        }
    }
    // The statements wait for their customer or supplier and Show.
    if (kind.party == ReportParty::customer || kind.party == ReportParty::supplier)
        co_return;
    co_await run();
}

QCoro::Task<> FinancialReportsScreen::run()
{
    const QPointer<FinancialReportsScreen> self(this);
    const int turn = m_runs.next();
    m_busy = true;
    showReport();
    const QString key = m_key;
    const ReportParameters asked = parameters();
    const ApiTexts query = reportQuery(reportKind(key), asked);
    std::optional<Report> report;
    std::exception_ptr failure;
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        report = co_await accounting_api::report(*api, key.toStdString(), query);
    } catch (...) {
        failure = std::current_exception();
    }
    // A later run or another report answers for the screen now.
    if (!self || !m_runs.isCurrent(turn))
        co_return;
    // The statement's own headings are ours to write in the person's language; the customer
    // screen shows the same statement.
    if (report && key == QLatin1String("customer-statement"))
        report = statementInLanguage(std::move(*report), AppLocalizations::of(this),
                                     partyName(m_parties.entries, asked.partyId),
                                     {.from = asked.from, .to = asked.to});
    m_report = std::move(report);
    m_busy = false;
    showReport();
    if (failure)
        showAccountingError(this, failure);
}

QCoro::Task<> FinancialReportsScreen::exportAs(QString format)
{
    const QPointer<FinancialReportsScreen> self(this);
    const DisabledWhileRunning held(m_export);
    const QString key = m_key;
    ApiTexts query = reportQuery(reportKind(key), parameters());
    query.append({QStringLiteral("format"), format});
    DownloadedFile file;
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        file = co_await accounting_api::exportReport(*api, key.toStdString(), query);
    } catch (...) {
        if (self)
            showAccountingError(self, std::current_exception());
        co_return;
    }
    const QString fallback = key + QLatin1Char('.') + format;
    if (self)
        saveExport(self, file.bytes, file.fileName, fallback);
    else
        writeExport(exportFolder(), file.bytes, file.fileName, fallback);
}

} // namespace pos::app
