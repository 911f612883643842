// The days the ledger screens start from: today on the device's clock and the calendar month
// before it.
#include "pos_app/screens/back_office/ledger/ledger_dates.h"

namespace pos::app {

std::pair<QDate, QDate> previousMonth(const QDate& today)
{
    const QDate firstOfThisMonth(today.year(), today.month(), 1);
    return {firstOfThisMonth.addMonths(-1), firstOfThisMonth.addDays(-1)};
}

} // namespace pos::app
