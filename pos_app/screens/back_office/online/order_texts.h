// How the online orders' statuses, actions and payment methods read on the back-office screens.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pos::app {

class AppLocalizations;

QString orderStatusName(const AppLocalizations& l, OnlineOrderStatus status);

// The statuses the order list filters by, in the order of its chips, the new orders first.
const std::vector<OnlineOrderStatus>& orderFilterStatuses();

// The button label of a server action; any action the till does not know reads "Cancel order".
QString orderActionName(const AppLocalizations& l, OrderAction action);

// The status name, " · " and "paid" or "not paid", as the list and the order show it.
QString orderStateLine(const AppLocalizations& l, const OnlineOrder& order);

// The ways a payment on delivery is taken, "cash" first.
const QStringList& collectionMethods();
// A method as it is shown: its value with "_" read as a blank ("mobile money").
QString methodLabel(const QString& method);

} // namespace pos::app
