// Runs tasks nobody awaits.
#include "pos_app/state/detached_task.h"

#include "pos_app/state/kept_while_running.h"
#include "pos_app/state/provider_element.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace pos::app {
namespace {

// Runs a task inside a wrapper coroutine whose own task startDetached drops. With no owner left,
// the wrapper must await kept.start() before anything that can suspend. An exception leaving the
// task ends in the handlers here: ProviderDisposed is swallowed, and the rest becomes text for
// `failed`.
QCoro::Task<> runDetached(QCoro::Task<> running, DetachedFailure failed)
{
    KeptWhileRunning kept;
    co_await kept.start();
    try {
        co_await std::move(running);
    } catch (const ProviderDisposed&) {
    } catch (const std::exception& error) {
        failed(error.what());
    } catch (...) {
        failed("an exception of unknown type");
    }
}

} // namespace

void startDetached(QCoro::Task<> task)
{
    startDetached(std::move(task), [](const std::string& what) {
        qWarning() << "unhandled error of a detached task:" << what.c_str();
    });
}

void startDetached(QCoro::Task<> task, DetachedFailure failed)
{
    runDetached(std::move(task), std::move(failed));
}

} // namespace pos::app
