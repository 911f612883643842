// The till's current services, shift and cashier.
#include "pos_app/state/till_context.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"
#include "pos_core/errors.h"

namespace pos::app {

// The shift is checked before the cashier, so with neither present the error is about the shift.
// The cashier is read last, after both waits, and so is the one signed in when the context is put
// together.
QCoro::Task<TillContext> tillContext(Providers& providers)
{
    std::shared_ptr<PosServices> services = co_await settledValue(providers, posServicesProvider);
    const std::optional<Shift> shift = co_await settledValue(providers, openShiftProvider);
    if (!shift)
        throw core::StateError("No shift is open.");
    const std::optional<StaffSession> staff = providers.read(staffSessionProvider);
    if (!staff)
        throw core::StateError("Nobody is signed in.");
    co_return TillContext{.services = std::move(services), .shift = *shift, .staff = *staff};
}

void requestSync(Providers& providers)
{
    const std::shared_ptr<const AppLog> log = providers.read(appLogProvider);
    // Holds its own share of the log, since the sync may fail long after this function has
    // returned.
    const auto logFailure = [log](const std::string& what) {
        log->write("till: sync after a write failed: " + what);
    };
    // Covers what is thrown before a task exists, such as while getting the notifier. Failures of
    // the running task reach logFailure through startDetached().
    try {
        startDetached(providers.notifier(syncControllerProvider).syncNow(), logFailure);
    } catch (const std::exception& error) {
        logFailure(error.what());
    }
}

} // namespace pos::app
