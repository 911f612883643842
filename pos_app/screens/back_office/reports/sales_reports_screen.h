// The business's sales figures for a period and a store, and the server's CSV exports of them.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

class QToolButton;

namespace pos::app {

class FilterBar;
class ManagerLoaderBase;
class Providers;

class SalesReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalesReportsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QWidget* filtersAndReport(const AllPages<Place>& places);
    QToolButton* exportMenu();
    // The filters as they stand in the bar, changed or not since Show.
    SalesFilters barFilters() const;
    QCoro::Task<> exportReport(SalesExport kind);

    Providers& m_providers;
    SalesFilters m_shown; // the filters of the report on screen, taken at Show
    QToolButton* m_export;
    QPointer<FilterBar> m_bar;
    QPointer<ManagerLoaderBase> m_report;
};

} // namespace pos::app
