// The days the ledger screens start from: today on the device's clock, and the calendar month
// before it.
#pragma once

#include <QDate>

#include <utility>

namespace pos::app {

class Providers;

// Today in the local calendar, on the wall clock of `providers`.
QDate localToday(Providers& providers);

// The first and the last day of the calendar month before the one `today` falls in.
std::pair<QDate, QDate> previousMonth(const QDate& today);

} // namespace pos::app
