// The server's financial reports: the user picks one and the dates (and for three of them the
// account, customer or supplier) it needs, and the report is drawn as the server computed it,
// or saved as a PDF, Excel or CSV file in the downloads folder.
#pragma once

#include "pos_app/screens/back_office/accounting/report_catalogue.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/state/back_office_clients.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace pos::app {

class FilterBar;
class ManagerLoaderBase;
class NewestRead;
class Providers;

class FinancialReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FinancialReportsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QToolButton* exportMenu();
    // Another report: its parties read when it has some, then run unless it waits for one.
    QCoro::Task<> choose(QString key);
    // The chosen report with the bar's parameters, over the one shown until it is answered.
    void run();
    QCoro::Task<> exportAs(QString format);
    // The dates and the party as they stand in the bar, changed or not since the last run.
    ReportParameters parameters();
    // The bar again for the chosen report and its parties, keeping what was set in the old one.
    void showControls();
    // The loader of the chosen report, which runs `m_asked` whenever it loads.
    ManagerLoaderBase* reportLoader();
    // The report of the last run goes with its loader, and so does an answer still to come.
    void dropReport();
    // Show held and the progress shown while a run goes on over what is shown.
    void showRunning();
    QWidget* reportView(const Report& report) const;

    // What a run asks for: the report and its parameters as the bar held them at Show.
    struct Asked {
        QString key;
        ReportParameters parameters;
    };

    Providers& m_providers;
    QString m_key = QStringLiteral("profit-and-loss");
    ReportParameters m_parameters;
    FilterChoices m_parties;
    Asked m_asked;
    QPointer<ManagerLoaderBase> m_report;
    // The party list of a report chosen before the current one is dropped.
    NewestRead* m_partyRead;
    QToolButton* m_export;
    QVBoxLayout* m_controlsSlot;
    QPointer<FilterBar> m_bar;
    QProgressBar* m_progress;
    QVBoxLayout* m_reportSlot;
};

} // namespace pos::app
