// The chips above a back-office list that choose what it shows: one status, one type, or a
// flag such as "Below zero".
#pragma once

#include <QString>

class QPushButton;

namespace pos::app {

// A checkable chip named `key`; it takes no Enter of the dialog or page around it.
QPushButton* filterChip(const QString& key, const QString& label, bool checked = false);

} // namespace pos::app
