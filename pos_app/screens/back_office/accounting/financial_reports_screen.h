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

#include <optional>
#include <vector>

class QProgressBar;
class QToolButton;
class QVBoxLayout;

namespace pos::app {

class FilterBar;
class Providers;

// Whose answer counts: each run and each report change starts a new turn, and an answer of an
// earlier turn changes nothing on screen.
class Turns {
public:
    int next() { return ++m_current; }
    bool isCurrent(int turn) const { return turn == m_current; }

private:
    int m_current = 0;
};

class FinancialReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FinancialReportsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QToolButton* exportMenu();
    QCoro::Task<> choose(QString key);
    QCoro::Task<> run();
    QCoro::Task<> exportAs(QString format);
    // The dates and the party as they stand in the bar, changed or not since the last run.
    ReportParameters parameters();
    // The bar again for the chosen report and its parties, keeping what was set in the old one.
    void showControls();
    // The progress while a run is going on, and the report held.
    void showReport();

    Providers& m_providers;
    QString m_key = QStringLiteral("profit-and-loss");
    ReportParameters m_parameters;
    FilterChoices m_parties;
    std::optional<Report> m_report;
    bool m_busy = false;
    Turns m_runs;    // a report change starts a turn too: the old report's answer is dropped
    Turns m_choices; // the party list of an earlier choice is dropped
    QToolButton* m_export;
    QVBoxLayout* m_controlsSlot;
    QPointer<FilterBar> m_bar;
    QProgressBar* m_progress;
    QVBoxLayout* m_reportSlot;
};

} // namespace pos::app
