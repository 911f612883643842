// A back-office screen's write: run through runCall with the control that asked held disabled,
// and on success the screen's loader started over, so nothing is pressed again on the old state.
#pragma once

#include "pos_app/screens/back_office/kit/run_call.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace pos::app {

class ManagerLoaderBase;
class Providers;

// True on success, even when the screen has gone meanwhile.
QCoro::Task<bool> writeThenReload(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                                  ManagerCall call, QWidget* trigger = nullptr);

} // namespace pos::app
