// The catalogue calls of the back office.
#include "pos_app/manager/catalogue_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"

namespace pos::app::catalogue_api {

QCoro::Task<ResultPage<PendingProduct>> pendingProducts(const ManagerApi& api, int page)
{
    ApiTexts query{{QStringLiteral("approval"), QStringLiteral("pending")},
                   {QStringLiteral("per_page"), QStringLiteral("100")}};
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    return client_calls::resultPage<PendingProduct>(api.getJson(QStringLiteral("products"), query),
                                                    page);
}

} // namespace pos::app::catalogue_api
