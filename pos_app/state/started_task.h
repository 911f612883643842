// Starting a task a person set off that nobody awaits (a button's action, a page's first load):
// a failure escaping it is written to the log and told to the person, never lost or thrown.
#pragma once

#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QObject;

namespace pos::app {

// Tells the person, where `owner` is shown, of a failure its task did not handle. The shell
// sets the one that writes it in the snack bar of owner's window; by default nobody is told
// and the log alone has it.
using FailureTeller = std::function<void(QObject& owner, const std::exception_ptr& error)>;
extern const Provider<FailureTeller> failureTellerProvider;

// Runs `task` to its end, kept by the process meanwhile (startDetached). A failure escaping it
// is logged and, while `owner` exists, told once through failureTellerProvider; a task that
// ends well says nothing. The log and the teller are taken now: `providers` may be gone when
// the task fails.
void startTask(QObject* owner, Providers& providers, QCoro::Task<> task);

} // namespace pos::app
