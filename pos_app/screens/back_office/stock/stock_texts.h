// What the stock screens call a count's status, a movement's type and an adjustment's reason,
// and how they write a movement's quantity and time.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QStringList>

namespace pos::app {

class AppLocalizations;

// The count's status by name; one the screen does not know is shown as the server sent it.
QString countStatusName(const AppLocalizations& l, const CountStanding& status);

// The movement types in the order of the movements screen's chips.
QStringList movementTypes();
// The type's name; a type the screen does not know is shown as the server sent it.
QString movementTypeName(const AppLocalizations& l, const QString& type);

// The reasons of an adjustment, "damaged" first.
QStringList adjustmentReasons();
// The reason's name; one the screen does not know is "Other".
QString adjustmentReasonName(const AppLocalizations& l, const QString& reason);

// A signed quantity for a person: qty of it with a "+" before it unless it starts with "-".
QString movedQuantity(const core::Decimal& quantity);

// A server time for a person: the first "T" a blank, everything from the first "." on cut off
// (2024-05-01T10:15:00.000Z → 2024-05-01 10:15:00).
QString serverDateTime(QString text);

} // namespace pos::app
