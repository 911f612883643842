// The sections of a loaded sales report: sales, profit, best sellers, stock value and the stores
// side by side.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <cstddef>

class QWidget;

namespace pos::app {

// A best seller's title: its rank ("3.") at the line's start in either direction, then its name.
QString rankedName(std::size_t rank, const QString& name, Qt::LayoutDirection direction);

QWidget* salesReportView(const SalesReport& report);

} // namespace pos::app
