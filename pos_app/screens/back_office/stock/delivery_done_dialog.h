// The word that a delivery was recorded: its number, how many lines went to stock, and where.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

#include <cstddef>

namespace pos::app {

// Titled "Delivery <number> recorded", one OK button ("delivery-done-ok").
class DeliveryDoneDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    DeliveryDoneDialog(QWidget* owner, const QString& number, std::size_t lines,
                       const QString& location);
};

// Completes once the dialog has closed, however it was closed.
QCoro::Task<> showDeliveryDone(QWidget* owner, QString number, std::size_t lines, QString location);

} // namespace pos::app
