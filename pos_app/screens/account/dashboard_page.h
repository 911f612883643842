// The back-office dashboard as the account homes show it. The dashboard itself belongs to the
// back office; the app puts its maker here, and until then the page is empty.
#pragma once

#include "pos_app/state/providers.h"

#include <functional>

class QWidget;

namespace pos::app {

using DashboardFactory = std::function<QWidget*(Providers&)>;

// Without a dashboard the page is an empty widget named "dashboard".
extern const Provider<DashboardFactory> dashboardFactoryProvider;

QWidget* dashboardPage(Providers& providers);

} // namespace pos::app
