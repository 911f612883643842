// A one-time code for pairing a new till: the manager chooses the location, the server makes
// the code, and the code is shown once with what to do with it.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace pos::app {

class Providers;
class ScreenWrite;

// The code ("pairing-code") in large type, selectable and always left to right, the help and
// one Confirm ("pairing-confirm").
class PairingCodeDialog : public ResultDialog<bool> {
    Q_OBJECT
public:
    PairingCodeDialog(QWidget* owner, const QString& code);
};

// Asks for a location, has the server make a pairing code for it through `write` (the screen's
// write of codes, whose key a press again after a lost answer repeats, so the server gives the
// code it made rather than a second one) and shows the code. A failure is told in `screen`'s
// snack bar; the road stops as soon as `screen` is gone. Never throws.
QCoro::Task<> showPairingCode(QWidget* screen, Providers& providers, ScreenWrite& write);

} // namespace pos::app
