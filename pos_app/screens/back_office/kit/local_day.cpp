// Today on the local calendar.
#include "pos_app/screens/back_office/kit/local_day.h"

#include "pos_app/state/clock_providers.h"

#include <QDateTime>

namespace pos::app {

QDate localToday(Providers& providers)
{
    const WallTime now = providers.read(wallClockProvider)();
    return QDateTime::fromMSecsSinceEpoch(unixMs(now)).toLocalTime().date();
}

} // namespace pos::app
