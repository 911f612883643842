// The catalogue calls of the back office beside the typed product calls of ManagerApi: the
// products waiting for approval.
#pragma once

#include "pos_app/manager/catalogue_records.h"
#include "pos_app/manager/result_page.h"

#include <qcoro/qcorotask.h>

namespace pos::app {

class ManagerApi;

namespace catalogue_api {

// 100 products a page, `page` from 1.
QCoro::Task<ResultPage<PendingProduct>> pendingProducts(const ManagerApi& api, int page = 1);

} // namespace catalogue_api
} // namespace pos::app
