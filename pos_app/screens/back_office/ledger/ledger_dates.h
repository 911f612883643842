// The days the ledger screens start from: today on the device's clock, and the calendar month
// before it.
#pragma once

#include "pos_app/screens/back_office/kit/local_day.h"

#include <QDate>

#include <utility>

namespace pos::app {

// The first and the last day of the calendar month before the one `today` falls in.
std::pair<QDate, QDate> previousMonth(const QDate& today);

} // namespace pos::app
