// The dashboard's maker.
#include "pos_app/screens/account/dashboard_page.h"

#include <QWidget>

namespace pos::app {

// Makes dashboard pages through a replaceable maker: dashboardPage reads the provider at each
// call, and the default maker returns a new parentless widget for the caller to place.
const Provider<DashboardFactory> dashboardFactoryProvider([](Ref) -> DashboardFactory {
    return [](Providers&) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("dashboard"));
        return page;
    };
});

QWidget* dashboardPage(Providers& providers)
{
    return providers.read(dashboardFactoryProvider)(providers);
}

} // namespace pos::app
