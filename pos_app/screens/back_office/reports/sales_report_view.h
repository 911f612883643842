// The sections of a loaded sales report: sales, profit, best sellers, stock value and the stores
// side by side.
#pragma once

#include "pos_app/screens/back_office/reports/sales_report.h"

class QWidget;

namespace pos::app {

QWidget* salesReportView(const SalesReport& report);

} // namespace pos::app
