// The financial reports screen: the report and its parameters chosen above, the report drawn
// below as the server computed it, and its export to a file in the downloads folder.
#include "pos_app/screens/back_office/accounting/financial_reports_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/customers/customer_texts.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/server_export.h"
#include "pos_app/screens/common/page_frame.h"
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

// Minimum widths in pixels for the choosers and the date fields of the bar; both can still grow.
constexpr int wideControl = 280;
constexpr int dateControl = 160;

// The entries of a chooser of customers or suppliers: every one read, in the server's order.
FilterChoices partyChoices(const AllPages<NamedEntry>& parties)
{
    // The mark of a list that was cut short travels with the entries, so the bar can tell that
    // some are not offered.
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
    // Customers and suppliers return early; an account report fills the list below, and a report
    // without a party gets an empty one without asking the server.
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

// Gives an empty name when no id is set or the id is not in the list.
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
        // takeAt() hands the layout item over to the caller, and deleting the item does not delete
        // its widget, so the two are released separately.
        delete item;
    }
}

} // namespace

FinancialReportsScreen::FinancialReportsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_partyRead(new NewestRead(this)),
      m_controlsSlot(new QVBoxLayout), m_progress(new QProgressBar), m_reportSlot(new QVBoxLayout)
{
    setObjectName(QStringLiteral("financial-reports-screen"));
    const QDate today = localToday(providers);
    // Every report starts from these: the range runs from the first of the month to today, and the
    // single date is today. On 17 May that is 1 May to 17 May, and as of 17 May.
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
    // An empty range makes the bar a moving busy indicator, as there is no measure of how far a
    // report has got.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    column->addWidget(m_progress);
    m_reportSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_reportSlot);
    body->addWidget(scrolledBody(page, {.margins = {16, 16, 16, 16}}), 1);

    // The bar is built before the first run, because run() reads its parameters from it and holds
    // its button while loading.
    showControls();
    run();
}

QToolButton* FinancialReportsScreen::exportMenu()
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("report-export-menu"));
    for (const ExportFormat& format : exportFormats) {
        const QString value = QLatin1String(format.value);
        QAction* action = menu->addAction(QLatin1String(format.label));
        action->setObjectName(QStringLiteral("report-export-") + value);
        // The value is copied into each action, so every entry of the menu exports in its own
        // format.
        connect(action, &QAction::triggered, this,
                [this, value] { startTask(this, m_providers, exportAs(value)); });
    }
    return iconMenuButton(appIcon(Icon::download), AppLocalizations::of(this).accExport(),
                          QStringLiteral("report-export"), menu);
}

// Copies the bar's values into m_parameters, but only the dates this kind of report has, so going
// from a range report to one with a single date and back keeps the range. It must be called while
// m_key is still the report the bar was built for.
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
    auto* bar = new FilterBar([this] { run(); });
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("report-choice"));
    choice->setAccessibleName(l.accReport());
    for (const ReportKind& kind : financialReports)
        choice->addItem(reportName(l, QLatin1String(kind.key)), QLatin1String(kind.key));
    // The signal connected below is activated, which only a person's choice emits, so setting the
    // current report here does not start choose() again.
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
    // While the parties are still being read, or when there are none, the bar has no chooser for
    // them; choose() builds the bar again once they are there.
    if (!m_parties.entries.empty()) {
        bar->addChoice(QStringLiteral("party"), l.accChoose(), m_parties);
        bar->findChild<QComboBox*>(QStringLiteral("filter-party"))->setMinimumWidth(wideControl);
    }
    bar->showButton()->setObjectName(QStringLiteral("report-run"));
    // Set before showRunning(), which has to reach the new bar's button: a bar rebuilt during a
    // run must start with it disabled.
    m_bar = bar;
    m_controlsSlot->addWidget(bar);
    showRunning();
}

// Derives both states from the loader each time, so it can be called after any change; without a
// loader nothing counts as running and the button is free.
void FinancialReportsScreen::showRunning()
{
    const bool running = m_report && m_report->loading();
    // The first load of a report has the loader's own spinner.
    m_progress->setVisible(running && m_report->shown() != ManagerLoaderBase::Shown::loading);
    if (m_bar)
        m_bar->showButton()->setEnabled(!running);
}

ManagerLoaderBase* FinancialReportsScreen::reportLoader()
{
    auto* loader = new ManagerLoader<Report>(
        m_providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Report>> {
            // The loader asks once the client is there, when this screen may have gone.
            if (!self)
                co_return std::nullopt;
            // Read when the load starts, not when the loader is made, so a reload asks for the
            // newest run. The local copy stays the same during the wait even if m_asked changes.
            const Asked asked = self->m_asked;
            co_return co_await accounting_api::report(
                api, asked.key.toStdString(), reportQuery(reportKind(asked.key), asked.parameters));
        },
        [this](const Report& report, std::function<void()>) { return reportView(report); });
    // Ends the progress and frees the button when a load is over.
    connect(loader, &ManagerLoaderBase::settled, this, &FinancialReportsScreen::showRunning);
    return loader;
}

QWidget* FinancialReportsScreen::reportView(const Report& report) const
{
    // The statement's own headings are ours to write in the person's language; the customer
    // screen shows the same statement.
    if (m_asked.key != QLatin1String("customer-statement"))
        return new ReportTableView(report);
    // The headings come from what was asked, not from the bar, so dates changed since Show do not
    // appear over a report that was computed without them.
    const ReportParameters& asked = m_asked.parameters;
    return new ReportTableView(statementInLanguage(report, AppLocalizations::of(this),
                                                   partyName(m_parties.entries, asked.partyId),
                                                   {.from = asked.from, .to = asked.to}));
}

// The guarded pointer becomes null with the delete, which is how run() knows to make a new loader
// for the next report.
void FinancialReportsScreen::dropReport()
{
    // At once, not later: an answer that comes meanwhile must find no loader to show it in.
    delete m_report.data();
}

void FinancialReportsScreen::run()
{
    // Must come before the load below, since the loader takes its report and parameters from
    // m_asked.
    m_asked = {m_key, parameters()};
    // An existing loader belongs to the same report, because choose() drops it with every change;
    // reloading keeps the old answer on view while the new one is computed.
    if (m_report) {
        m_report->reload();
    } else {
        m_report = reportLoader();
        m_reportSlot->addWidget(m_report);
    }
    showRunning();
}

QCoro::Task<> FinancialReportsScreen::choose(QString key)
{
    parameters(); // the dates set so far stay for the next report
    m_key = key;
    // An account, customer or supplier chosen for the last report means nothing to the next one,
    // so both the choice and the list are cleared before the bar is rebuilt.
    m_parameters.partyId.reset();
    m_parties = {};
    dropReport();
    // Ends a party read still under way for an earlier report, so its answer cannot fill the bar
    // of this one.
    m_partyRead->drop();
    // Shown before the parties are read, so the new report's name and dates are there during the
    // wait.
    showControls();

    const ReportKind& kind = reportKind(key);
    if (kind.party != ReportParty::none) {
        const std::optional<ReadOutcome<FilterChoices>> parties =
            co_await m_partyRead->run<FilterChoices>(
                m_providers,
                [party = kind.party](const ManagerApi& api) { return partiesOf(api, party); });
        // Another report chosen meanwhile: these parties are not its own, nor is the run.
        if (!parties)
            co_return;
        // A failed read leaves the bar without a chooser. An account report still runs after it,
        // over no particular account, while a statement stops below.
        if (parties->failure) {
            showAccountingError(this, parties->failure);
        } else {
            // Dates may have been changed during the wait, so they are read from the old bar
            // before the next call replaces it.
            parameters();
            m_parties = std::move(*parties->value);
            showControls();
        }
    }
    // The statements wait for their customer or supplier and Show.
    if (kind.party == ReportParty::customer || kind.party == ReportParty::supplier)
        co_return;
    // Reached by reports without a party and by account reports, which can run before an account
    // is chosen.
    run();
}

QCoro::Task<> FinancialReportsScreen::exportAs(QString format)
{
    // Copied because another report may be chosen while the export is under way; the request and
    // the file name then still belong to this one.
    const QString key = m_key;
    // Takes the parameters from the bar as it stands now, not from the last run, so a date changed
    // without pressing Show counts for the export.
    ApiTexts query = reportQuery(reportKind(key), parameters());
    query.append({QStringLiteral("format"), format});
    // The fetch owns its key and query, as it may run after this point has been left. The fallback
    // name joins key and format: profit-and-loss with the value pdf gives profit-and-loss.pdf.
    co_await downloadExport(
        this, m_providers,
        {.fetch =
             [key = key.toStdString(), query = std::move(query)](const ManagerApi& api) {
                 return accounting_api::exportReport(api, key, query);
             },
         .fallbackName = key + QLatin1Char('.') + format},
        m_export);
}

} // namespace pos::app
