// Purchase order statuses.
#include "pos_app/screens/back_office/purchasing/purchase_order_status.h"

#include "pos_app/l10n/app_localizations.h"

namespace pos::app {

QString purchaseOrderStatusName(const AppLocalizations& l, const QString& status)
{
    if (status == QLatin1String("draft"))
        return l.purDraft();
    if (status == QLatin1String("ordered"))
        return l.purOrdered();
    if (status == QLatin1String("partially_received"))
        return l.purPartlyReceived();
    if (status == QLatin1String("received"))
        return l.purReceived();
    if (status == QLatin1String("closed"))
        return l.purClosed();
    return l.opsStatusCancelled();
}

bool takesDeliveries(const QString& status)
{
    return status == QLatin1String("ordered") || status == QLatin1String("partially_received");
}

} // namespace pos::app
