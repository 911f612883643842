// The ledger screens' days.
#include "pos_app/screens/back_office/ledger/ledger_dates.h"

#include "pos_app/state/clock_providers.h"

#include <QDateTime>

#include <chrono>

namespace pos::app {

QDate localToday(Providers& providers)
{
    const WallTime now = providers.read(wallClockProvider)();
    return QDateTime::fromMSecsSinceEpoch(unixMs(now)).toLocalTime().date();
}

std::pair<QDate, QDate> previousMonth(const QDate& today)
{
    const QDate firstOfThisMonth(today.year(), today.month(), 1);
    return {firstOfThisMonth.addMonths(-1), firstOfThisMonth.addDays(-1)};
}

} // namespace pos::app
