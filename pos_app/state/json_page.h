// One page of a back-office list answer, for the screens that read on page by page.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <qcoro/qcorotask.h>

#include <QString>

#include <vector>

namespace pos::app {

struct JsonPage {
    std::vector<Json> items;
    bool hasMore = false;
};

// The answer's "data" rows and whether the server has pages after this one. A row that is no
// object throws, so a loader shows it as a failure.
JsonPage jsonPageOf(const Json& response);

// GET `path` with `query` and "page" = `page` (none for the first page, as the server's default),
// for the lists not yet read through a typed client.
QCoro::Task<JsonPage> readPage(const ManagerApi& api, QString path, ApiTexts query, int page = 1);

} // namespace pos::app
