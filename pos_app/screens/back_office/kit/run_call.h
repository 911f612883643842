// The one way a back-office screen writes to the server: the call, its success told in the
// snack bar, its failure told there too, and an answer the screen goes on with.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QWidget;

namespace pos::app {

class Providers;

using ManagerCall = std::function<QCoro::Task<>(const ManagerApi& api)>;

// The call of screens not yet moved onto ScreenWrite (screen_write.h), which new writes use:
// its writes carry a key of this call only; reads go through manager_read.h.
// Waits for the back-office client and runs `call` with it. `trigger` (the control that
// started the write) is disabled meanwhile, so one press cannot send the write twice. On
// success `done`, when given, is shown in the snack bar; a failure is shown with
// showAccountingError. Both only while `screen` still exists. True on success, even when the
// screen has gone meanwhile; never throws.
QCoro::Task<bool> runCall(QWidget* screen, Providers& providers, ManagerCall call,
                          QString done = {}, QWidget* trigger = nullptr);

// A failed back-office action in `widget`'s window's snack bar: the server's first field
// message, else the back-office text of the failure.
void showAccountingError(QWidget* widget, std::exception_ptr error);

} // namespace pos::app
