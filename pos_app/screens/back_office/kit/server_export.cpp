// Server exports saved to the downloads folder.
#include "pos_app/screens/back_office/kit/server_export.h"

#include "pos_app/screens/back_office/kit/disabled_while_running.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/kit/save_export.h"

#include <QPointer>

namespace pos::app {

QCoro::Task<> downloadExport(QWidget* screen, Providers& providers, ServerExport wanted,
                             QWidget* trigger)
{
    // The screen can be destroyed during the wait below; this pointer then reads null, so test it,
    // not `screen`, after the `co_await`.
    const QPointer<QWidget> shown(screen);
    // Lives in the coroutine's frame, so its scope spans the wait and the saving, not just the
    // call.
    const DisabledWhileRunning held(trigger);
    const ReadOutcome<DownloadedFile> file =
        co_await readFromServer<DownloadedFile>(providers, wanted.fetch);
    // Tested first because `file.value` is read only where there is no failure.
    if (file.failure) {
        if (shown)
            showAccountingError(shown, file.failure);
    } else if (shown) {
        saveExport(shown, file.value->bytes, file.value->fileName, wanted.fallbackName);
    } else {
        writeExport(exportFolder(), file.value->bytes, file.value->fileName, wanted.fallbackName);
    }
}

} // namespace pos::app
