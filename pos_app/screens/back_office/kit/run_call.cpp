// Back-office writes and their failure texts.
#include "pos_app/screens/back_office/kit/run_call.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/request_key.h"
#include "pos_app/ui/snack_bar.h"

#include <QPointer>

namespace pos::app {

// Runs one manager write as a coroutine and turns its outcome into a snack bar message and a bool.
// The screen may be destroyed during either wait, so a QPointer watches it and is tested before
// each message.
QCoro::Task<bool> runCall(QWidget* screen, Providers& providers, ManagerCall call, QString done,
                          QWidget* trigger)
{
    const QPointer<QWidget> shown(screen);
    // A local of the coroutine, so it lasts across both waits and ends on either co_return.
    const DisabledWhileRunning held(trigger);
    std::exception_ptr failure;
    try {
        const auto api = co_await awaitData(providers, managerApiProvider);
        co_await call(api->withWriteKey(newRequestKey()));
    } catch (...) {
        // A failed wait for the client lands here as well as a failed call.
        failure = std::current_exception();
    }
    if (failure) {
        if (shown)
            showAccountingError(shown, failure);
        co_return false;
    }
    if (shown && !done.isEmpty())
        SnackBar::of(shown)->showMessage(done);
    co_return true;
}

void showAccountingError(QWidget* widget, std::exception_ptr error)
{
    SnackBar::of(widget)->showMessage(accountingError(AppLocalizations::of(widget), error));
}

} // namespace pos::app
