// The statuses of a purchase order as a person reads them, and which of them take deliveries.
#pragma once

#include <QString>

namespace pos::app {

class AppLocalizations;

// "draft", "ordered", "partially_received", "received", "closed"; any other status is a
// cancelled order.
QString purchaseOrderStatusName(const AppLocalizations& l, const QString& status);

// An order that is still waiting for goods: ordered, or received in part.
bool takesDeliveries(const QString& status);

} // namespace pos::app
