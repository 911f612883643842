// The sales reports screen: the period and store filters, the report loaded for them, and the
// server's CSV exports saved to the downloads folder.
#include "pos_app/screens/back_office/reports/sales_reports_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/filter_bar.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/local_day.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/server_export.h"
#include "pos_app/screens/back_office/reports/sales_report_view.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Works with two loaders, one inside the other: the outer fetches the places and builds the filter
// bar, and the inner fetches the report for m_shown. The bar's callback copies its filters to
// m_shown and reloads only the inner loader, so the bar and what was entered in it stay. An export
// reads the bar directly and can therefore cover filters that the report on screen does not show
// yet. m_shown is set first in the constructor, because the bar takes its starting values from it.
QString exportLabel(const AppLocalizations& l, SalesExport kind)
{
    switch (kind) {
    case SalesExport::sales:
        return l.bizSales();
    case SalesExport::profit:
        return l.bizProfit();
    case SalesExport::bestSellers:
        return l.bizBestSellers();
    case SalesExport::inventoryValue:
        return l.bizStockValue();
    }
    // The switch names each kind and has no default, so a compiler can warn when one is added.
    // This line only serves a value outside the enumeration.
    return l.bizSales();
}

} // namespace

SalesReportsScreen::SalesReportsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("sales-reports-screen"));
    const QDate today = localToday(providers);
    // Starts with the current month so far and no store chosen: on 17 March the period runs from 1
    // March to 17 March, and on the first of a month both ends are the same day.
    m_shown = {isoDate(QDate(today.year(), today.month(), 1)), isoDate(today), std::nullopt};
    // Made before the frame, which takes the button as one of its header's widgets.
    m_export = exportMenu();
    QVBoxLayout* body =
        framePage(this, AppLocalizations::of(this).bizSalesReports(), {m_export}).body;
    body->addWidget(new ManagerLoader<AllPages<Place>>(
                        providers,
                        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<Place>>> {
                            co_return co_await settings_api::places(api);
                        },
                        [this](const AllPages<Place>& places, std::function<void()>) {
                            return scrolledBody(filtersAndReport(places), listColumn());
                        }),
                    1);
}

QToolButton* SalesReportsScreen::exportMenu()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("reports-export-menu"));
    for (const SalesExport kind : salesExports) {
        QAction* action = menu->addAction(exportLabel(l, kind));
        action->setObjectName(QStringLiteral("export-") + exportWord(kind));
        // The screen is the connection's context, so an action triggered after the screen is
        // destroyed starts nothing.
        connect(action, &QAction::triggered, this,
                [this, kind] { startTask(this, m_providers, exportReport(kind)); });
    }
    return iconMenuButton(appIcon(Icon::download), l.accExport(), QStringLiteral("reports-export"),
                          menu);
}

QWidget* SalesReportsScreen::filtersAndReport(const AllPages<Place>& places)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* bar = new FilterBar([this] {
        m_shown = barFilters();
        // The inner loader is created further down in this method, so the pointer is null until
        // then. As a QPointer it also turns null if the loader is deleted.
        if (m_report)
            m_report->reload();
    });
    bar->addDate(QStringLiteral("from"), l.accFrom(), m_shown.from);
    bar->addDate(QStringLiteral("to"), l.accTo(), m_shown.to);
    std::vector<Choice> locations;
    for (const Place& place : places.items)
        locations.push_back({QString::fromStdString(place.id), QString::fromStdString(place.name)});
    // The whole places answer goes to cutShortAt, as the choices alone would not tell whether the
    // list was cut short.
    bar->addLocations(locations, m_shown.locationId, l.invAllLocations(), cutShortAt(places));
    m_bar = bar;
    column->addWidget(bar);

    auto* report = new ManagerLoader<SalesReport>(
        m_providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<SalesReport>> {
            // The loader asks once the client is there, when this screen may have gone.
            if (!self)
                co_return std::nullopt;
            // The filters are read from the screen when the load runs, not captured when the
            // loader is built; this is how a reload picks up the new m_shown.
            co_return co_await loadSalesReport(api, self->m_shown);
        },
        [](const SalesReport& loaded, std::function<void()>) { return salesReportView(loaded); });
    m_report = report;
    column->addWidget(report);
    return page;
}

SalesFilters SalesReportsScreen::barFilters() const
{
    // The bar exists only once the places have loaded, but the export menu is there from the
    // start. An export begun before that uses the starting period and no store.
    if (!m_bar)
        return m_shown;
    return {m_bar->date(QStringLiteral("from")), m_bar->date(QStringLiteral("to")),
            m_bar->location()};
}

QCoro::Task<> SalesReportsScreen::exportReport(SalesExport kind)
{
    // The filters are copied into the fetch when the export starts, so changing the bar while it
    // runs does not alter what is exported.
    co_await downloadExport(
        this, m_providers,
        {.fetch = [kind, filters = barFilters()](
                      const ManagerApi& api) { return exportSalesReport(api, kind, filters); },
         .fallbackName = exportWord(kind) + QStringLiteral(".csv")},
        m_export);
}

} // namespace pos::app
