// The field a stock line's quantity is typed into.
#pragma once

#include <QString>

class QLineEdit;

namespace pos::app {

// The field at the end of a line's row: `label` as its placeholder and name, the figure
// right-aligned, the number pad on a touch till unless the quantity may be below zero (the pad
// has no minus, so such a field asks for the full keyboard).
QLineEdit* quantityField(const QString& key, const QString& label, const QString& text,
                         bool signedQuantity);

} // namespace pos::app
