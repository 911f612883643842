// Runs the tasks people start: logged and told when they fail.
#include "pos_app/state/started_task.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/state/app_log_provider.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/error_message.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <utility>

namespace pos::app {
namespace {

// Wraps a task in a coroutine that catches what escapes it, and starts that wrapper without anyone
// awaiting it. The wrapper owns its log and teller, so the failure path reads no provider.
QCoro::Task<> toldOnFailure(QPointer<QObject> owner, std::shared_ptr<const AppLog> log,
                            FailureTeller tell, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const ProviderDisposed&) {
        throw; // the container ended: nobody is left to tell
    } catch (...) {
        const auto error = std::current_exception();
        // Written before the owner is checked, so the failure is on record even when the page has
        // gone.
        log->write("action failed: " + describeFailure(error));
        // The QPointer turns null if the owner is destroyed while the task runs.
        if (owner)
            tell(*owner, error);
    }
}

} // namespace

const Provider<FailureTeller> failureTellerProvider([](Ref) {
    // A function that does nothing, since calling an empty std::function would throw.
    return FailureTeller([](QObject&, const std::exception_ptr&) {});
});

void startTask(QObject* owner, Providers& providers, QCoro::Task<> task)
{
    startDetached(toldOnFailure(owner, providers.read(appLogProvider),
                                providers.read(failureTellerProvider), std::move(task)));
}

} // namespace pos::app
