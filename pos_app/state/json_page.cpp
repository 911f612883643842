// One page of a back-office list answer.
#include "pos_app/state/json_page.h"

#include "pos_app/manager/result_page.h"

namespace pos::app {

// Splits a list answer into its rows and a flag for further pages; readPage fetches such an
// answer, sending the caller's query unchanged for page 1 and with page=3 appended for page 3.
JsonPage jsonPageOf(const Json& response)
{
    JsonPage page;
    list_page::appendRows(response, page.items);
    page.hasMore = list_page::hasMore(response);
    return page;
}

QCoro::Task<JsonPage> readPage(const ManagerApi& api, QString path, ApiTexts query, int page)
{
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    const Json answer = co_await api.getJson(std::move(path), std::move(query));
    co_return jsonPageOf(answer);
}

} // namespace pos::app
