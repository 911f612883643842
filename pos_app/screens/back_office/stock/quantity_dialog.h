// The dialog in which a scanned line's count is typed.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

namespace pos::app {

// Titled by the line's label, one field ("line-quantity") that starts with the count and takes
// only digits, "." "," and blanks; Enter or OK ("quantity-ok") answers the text as typed, Cancel
// ("quantity-cancel") and dismissing answer none.
class QuantityDialog : public ResultDialog<QString> {
    Q_OBJECT
public:
    QuantityDialog(QWidget* owner, const QString& title, const QString& initial);
};

} // namespace pos::app
