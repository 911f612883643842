// A write, then the loader started over.
#include "pos_app/screens/back_office/kit/write_then_reload.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"

#include <QPointer>

namespace pos::app {

QCoro::Task<bool> writeThenReload(QWidget* screen, Providers& providers, ManagerLoaderBase* loader,
                                  ManagerCall call, QWidget* trigger)
{
    // The loader may be destroyed while the write is awaited; then only the restart is skipped and
    // the answer stays true. A failed write leaves the loader as it is.
    const QPointer<ManagerLoaderBase> shownLoader(loader);
    const bool written = co_await runCall(screen, providers, std::move(call), {}, trigger);
    if (written && shownLoader)
        shownLoader->restart();
    co_return written;
}

} // namespace pos::app
