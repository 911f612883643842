// Maps a purchase order's status to the words a person reads.
#include "pos_app/screens/back_office/purchasing/purchase_order_status.h"

#include "pos_app/l10n/app_localizations.h"

namespace pos::app {

// Picks the localised word for an order's status with a switch over the enum held in the standing
// it is given.
QString purchaseOrderStatusName(const AppLocalizations& l, const OrderStanding& status)
{
    switch (status.status) {
    case PurchaseOrderStatus::draft:
        return l.purDraft();
    case PurchaseOrderStatus::ordered:
        return l.purOrdered();
    case PurchaseOrderStatus::partiallyReceived:
        return l.purPartlyReceived();
    case PurchaseOrderStatus::received:
        return l.purReceived();
    case PurchaseOrderStatus::closed:
        return l.purClosed();
    case PurchaseOrderStatus::cancelled:
        // Leaves the switch for the return below it, which gives the cancelled word, so this path
        // ends in a value like the others.
        break;
    }
    return l.opsStatusCancelled();
}

} // namespace pos::app
