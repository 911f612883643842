// One page of a back-office list answer.
#include "pos_app/state/json_page.h"

#include "pos_app/manager/result_page.h"

namespace pos::app {

JsonPage jsonPageOf(const Json& response)
{
    JsonPage page;
    list_page::appendRows(response, page.items);
    page.hasMore = list_page::hasMore(response);
    return page;
}

} // namespace pos::app
