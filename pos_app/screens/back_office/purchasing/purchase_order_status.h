// The statuses of a purchase order as a person reads them.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

namespace pos::app {

class AppLocalizations;

// The status by name; one the screen does not know is shown as the server sent it.
QString purchaseOrderStatusName(const AppLocalizations& l, const OrderStanding& status);

} // namespace pos::app
