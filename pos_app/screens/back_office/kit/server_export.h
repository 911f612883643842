// A file the server exports (a report, the catalogue) fetched and saved into the downloads
// folder, the one way for every back-office export.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace pos::app {

class Providers;

struct ServerExport {
    // The feature client's export call.
    std::function<QCoro::Task<DownloadedFile>(const ManagerApi&)> fetch;
    // The file's name when the server gives none.
    QString fallbackName;
};

// Fetches `wanted` with `trigger` (the control that asked) disabled meanwhile, and saves it as
// saveExport does; a failure is told in `screen`'s snack bar. A file that comes after `screen`
// went is still saved, untold.
QCoro::Task<> downloadExport(QWidget* screen, Providers& providers, ServerExport wanted,
                             QWidget* trigger);

} // namespace pos::app
