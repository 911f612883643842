// Runs tasks nobody awaits.
#include "pos_app/state/detached_task.h"

#include "pos_app/state/provider_element.h"

#include <QDebug>

#include <exception>

namespace pos::app {

void startDetached(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const ProviderDisposed&) {
        } catch (const std::exception& error) {
            qWarning() << "unhandled error of a detached task:" << error.what();
        } catch (...) {
            qWarning() << "unhandled error of a detached task";
        }
    }(std::move(task));
}

} // namespace pos::app
